"""What the walks share: a data folder of their own and a private display.

A walk script calls `main(walk, done_message)`, with arguments DRIVER_FOLDER PROGRAM IMAGES_FOLDER.
The script runs itself again inside the driver's private display with the accessibility bus; there
`walk(ui, root, database)` plays the user on a program started on a fresh data folder (an ini that
builds a new SQLite database, the build's images). Exits 77 (skipped) when the driver folder is not
there, 1 when the walk fails.
"""
import contextlib
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
INI = """[CONNECTIONTYPE]
SqlDialect=SQLITE
RebuildDatabase=Y
[Connection]
DatabaseName={database}
"""


def shot(ui, name):
    """Keeps the screen as NAME.png in the folder ZDV_WALK_SHOTS names, when it names one."""
    folder = os.environ.get("ZDV_WALK_SHOTS", "")
    if folder:
        ui.shot(os.path.join(folder, name + ".png"))


def expect(ui, what, seen, wanted):
    """Fails the walk, naming `what`, unless `seen` is `wanted`."""
    if seen != wanted:
        raise ui.Fail("%s: %r, not %r" % (what, seen, wanted))


def wait_gone(app, timeout=10):
    """Waits until the program has stopped by itself."""
    end = time.time() + timeout
    while time.time() < end:
        if app.proc.poll() is not None:
            return
        time.sleep(0.2)
    raise RuntimeError("the program did not stop")


class Screen:
    """The driver bound to one running program, with the waits a walk needs between windows."""

    def __init__(self, ui, app):
        self.ui = ui
        self.app = app

    def windows(self):
        return [box[0] for box in self.ui.alerts(self.app)]

    def boxes(self, *windows):
        """The open message boxes, leaving out the named windows."""
        return [box for box in self.ui.alerts(self.app) if box[0] not in windows]

    def window(self, title):
        """The open window of this title, to look for a control in it alone (a window behind a
        modal one may have a button of the same name)."""
        for node in self.ui.nodes(self.app, "dialog"):
            if node.name == title:
                return node
        raise self.ui.Fail("no window %r; windows: %s" % (title, self.windows()))

    def open_window(self, button, title, attempts=4):
        """Clicks `button` until the window `title` shows (a click while the last window is
        still going away is lost)."""
        for _ in range(attempts):
            self.ui.click(self.app, button)
            end = time.time() + 5
            while time.time() < end:
                if title in self.windows():
                    time.sleep(0.8)
                    return
                time.sleep(0.3)
        raise self.ui.Fail("%s did not open" % title)

    def close_window(self, title):
        """Presses the Close button of the window `title`."""
        for window in self.ui.nodes(self.app, "dialog"):
            if window.name == title:
                for button in self.ui.nodes(window, "push button"):
                    if button.name == "Close":
                        button.queryAction().doAction(0)
                        time.sleep(1)
                        return
        raise self.ui.Fail("no window %r to close" % title)

    def log_in(self, user="chief", password="chief"):
        """Logs in from the keyboard alone: the user name has the focus, Enter moves on."""
        self.ui.type_keys(user)
        self.ui.key("Return")
        self.ui.type_keys(password)
        self.ui.key("Return")
        self.ui.wait_text(self.app, "Logged In as", timeout=20)

    def add_ring(self, price, arrange=lambda: None):
        """The manager's set-up in Settings: the category Rings and the ring GR-1, "Gold Ring",
        at `price` with 5 in stock. `arrange` runs as each window opens (to place it)."""
        ui, app = self.ui, self.app
        self.open_window("Settings", "Settings")
        self.open_window("Categories", "Categories")
        arrange()
        ui.set_text(app, "Name", "Rings")
        ui.click(app, "Save")
        ui.wait_text(app, "Category saved")
        self.close_window("Categories")
        self.open_window("Products", "Products")
        arrange()
        ui.set_text(app, "Name", "Gold Ring")
        ui.set_text(app, "SKU", "GR-1")
        ui.choose(app, "Category", "Rings")
        ui.set_text(app, "Price", str(price))
        ui.set_text(app, "Initial Inventory", "5")
        ui.click(app, "Save")
        ui.wait_text(app, "Product saved")
        self.close_window("Products")
        self.close_window("Settings")

    def sell_ring_in_cash(self, arrange=lambda: None):
        """The cashier rings GR-1 for the walk-in customer, pays with the "Cash 50" button and
        saves without printing. `arrange` runs as each window opens."""
        ui, app = self.ui, self.app
        self.open_window("New Order", "New Order")
        arrange()
        ui.set_text(app, "CODE (SKU): [Enter] ", "GR-1")
        ui.key("Return")
        time.sleep(1)
        ui.click(app, "Select Walk-In Customer")
        time.sleep(0.5)
        self.open_window("Pay and Finalize", "Payments")
        arrange()
        ui.click(app, "Cash 50")
        time.sleep(0.5)
        ui.wait_text(app, "Remaining Balance: 0.00")
        ui.click(app, "Save")
        self.wait_box("Confirm printing")
        ui.answer(app, "No")
        time.sleep(1.5)
        if self.windows():
            raise ui.Fail("windows left open after paying: %s" % self.windows())

    def wait_box(self, title, timeout=8):
        end = time.time() + timeout
        while time.time() < end:
            for box in self.ui.alerts(self.app):
                if box[0] == title:
                    return box
            time.sleep(0.2)
        raise self.ui.Fail("no %r box; windows: %s" % (title, self.windows()))


@contextlib.contextmanager
def fresh_data_folder(driver, images):
    """The driver, and a new root folder whose data folder holds the build's images only."""
    sys.path.insert(0, driver)
    import zdvui as ui

    with tempfile.TemporaryDirectory(prefix="zado-walk-") as root:
        data = os.path.join(root, "ZaDividOrErav")
        os.makedirs(data)
        shutil.copytree(images, os.path.join(data, "images"))
        yield ui, root, data


def run(driver, images, walk, prepare=None):
    with fresh_data_folder(driver, images) as (ui, root, data):
        database = os.path.join(data, "VuDadezad.db")
        # What the walk sets up beside the program (a server it talks to): more ini lines, and
        # what ends it afterwards.
        extra, finish = prepare(root) if prepare else ("", None)
        try:
            with open(os.path.join(data, "VuDadezad.ini"), "w") as ini:
                ini.write(INI.format(database=database) + extra)
            app = ui.start(root, timeout=60)  # a loaded machine starts slowly
            try:
                boxes = ui.answer_alerts(app)
                if boxes:
                    raise ui.Fail("unexpected boxes at start-up: %s" % boxes)
                walk(ui, Screen(ui, app), database)
            finally:
                ui.stop(app)
        finally:
            if finish:
                finish()


def main(script, walk, done, prepare=None, runner=None):
    """`runner(driver, images)`, when given, lays down the data folder and walks instead of
    run(): for a walk whose start is not the first start's ini."""
    driver, program, images = sys.argv[1:4]
    if not os.path.isdir(driver):
        print("skipped: the walk driver is not at %s" % driver)
        return SKIPPED
    if os.environ.get("ZDV_WALK_DISPLAY") != "private":
        env = dict(os.environ, ZDV_WALK_DISPLAY="private", ZDV_BIN=program, QT_QPA_PLATFORM="xcb")
        command = [os.path.join(driver, "with-ui"), sys.executable, os.path.abspath(script),
                   driver, program, images]
        return subprocess.run(command, env=env).returncode
    # The accessibility bus of a loaded machine now and then loses a window's controls for
    # longer than the driver waits; a walk that fails is walked again from the start on a
    # fresh data folder, and fails only when it fails three times (every reason printed).
    for attempt in (1, 2, 3):
        try:
            if runner:
                runner(driver, images)
            else:
                run(driver, images, walk, prepare)
            break
        except Exception as e:  # the driver's Fail, or the walk itself breaking
            print("%s failed (walk %d): %s: %s" % (os.path.basename(script), attempt,
                                                  type(e).__name__, e), flush=True)
            if attempt == 3:
                return 1
    print(done)
    return 0
