#!/usr/bin/python3
"""Two tills on one PostgreSQL database, walked in two real windows side by side.

Usage: tills_walk.py DRIVER_FOLDER PROGRAM IMAGES_FOLDER (as the other walks; run by hand, since
it starts a PostgreSQL server of its own with tests/pg/pg_server.sh)

Both program windows are pointed at the same server database by their own ini. The manager sets
up a product with 5 in stock at the first till; each till then sells one in cash; the Products
screen of each till shows 3 left, and so does the database.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import walk_support

HERE = os.path.dirname(os.path.abspath(__file__))
PG_SERVER = os.path.join(HERE, "..", "pg", "pg_server.sh")
INI = """[CONNECTIONTYPE]
SqlDialect=POSTGRESQL
RebuildDatabase={rebuild}
[Connection]
DatabaseName=jewellery_shop
Server=127.0.0.1
Port={port}
UserName={user}
Password={password}
"""


def expect(ui, what, seen, wanted):
    if seen != wanted:
        raise ui.Fail("%s: %r, not %r" % (what, seen, wanted))


def psql(state, statement):
    read = lambda name: open(os.path.join(state, name)).read().strip()
    out = subprocess.run(["psql", "-h", "127.0.0.1", "-p", read("port"), "-U", read("user"),
                          "-d", "jewellery_shop", "-Atc", statement], capture_output=True,
                         text=True, env=dict(os.environ, PGPASSWORD=read("password")))
    return [line for line in out.stdout.splitlines() if line]


def focus(app, x):
    """Gives the keyboard to the till whose windows stand at `x`: with no window manager the
    keys go to the window under the pointer."""
    subprocess.run(["xdotool", "mousemove", str(x + 480), "600"])
    time.sleep(0.3)


def place(app, x, size=False):
    """Moves the till's windows to its half of the screen (the main window also to its size)."""
    for window in subprocess.run(["xdotool", "search", "--pid", str(app.proc.pid), "--name", "."],
                                 capture_output=True, text=True).stdout.split():
        subprocess.run(["xdotool", "windowmove", window, str(x), "0"])
        if size:
            subprocess.run(["xdotool", "windowsize", window, "960", "1000"])


def products(ui, s, x):
    s.open_window("Settings", "Settings")
    s.open_window("Products", "Products")
    place(s.app, x)
    time.sleep(1)
    return [row for row in ui.table_rows(s.app) if row and row[0] == "GR-1"]


def walk(driver, images, shots):
    sys.path.insert(0, driver)
    import zdvui as ui
    with tempfile.TemporaryDirectory(prefix="zado-tills-") as root:
        state = os.path.join(root, "pg")
        subprocess.run(["bash", PG_SERVER, "start", state], check=True)
        read = lambda name: open(os.path.join(state, name)).read().strip()
        apps = []
        try:
            for n, rebuild in ((1, "Y"), (2, "N")):
                data = os.path.join(root, "till%d" % n, "ZaDividOrErav")
                os.makedirs(data)
                shutil.copytree(images, os.path.join(data, "images"))
                with open(os.path.join(data, "VuDadezad.ini"), "w") as ini:
                    ini.write(INI.format(rebuild=rebuild, port=read("port"), user=read("user"),
                                         password=read("password")))
                app = ui.start(os.path.join(root, "till%d" % n), timeout=60)
                apps.append(walk_support.Screen(ui, app))
                boxes = ui.answer_alerts(app)
                if boxes:
                    raise ui.Fail("unexpected boxes at start-up of till %d: %s" % (n, boxes))
                place(app, 0 if n == 1 else 960, size=True)
                focus(app, 0 if n == 1 else 960)
                ui.login(app, "chief", "chief")
                try:
                    ui.wait_text(app, "Logged In as", timeout=20)
                except ui.Fail:
                    if shots:
                        ui.shot(os.path.join(shots, "login-%d.png" % n))
                    raise
                if n == 1:
                    # The manager sets up the product at the first till.
                    apps[0].add_ring(50, arrange=lambda: place(app, 0))
            expect(ui, "the product", psql(state, "SELECT sku, currentinventory FROM product"),
                   ["GR-1|5.00"])
            for s, x in zip(apps, (0, 960)):
                def arrange(s=s, x=x):
                    place(s.app, x)
                    focus(s.app, x)
                s.sell_ring_in_cash(arrange)
            expect(ui, "the sales", psql(state, "SELECT count(*), sum(ordertotal) FROM orderheader"
                                                " WHERE orderstatus='Settled'"), ["2|100.00"])
            seen = [products(ui, s, x) for s, x in zip(apps, (0, 960))]
            if shots:
                ui.shot(os.path.join(shots, "two-tills.png"))
                for s, name in zip(apps, ("till1", "till2")):
                    for window in subprocess.run(
                            ["xdotool", "search", "--pid", str(s.app.proc.pid), "--name",
                             "^Products$"], capture_output=True, text=True).stdout.split():
                        subprocess.run(["import", "-window", window,
                                        os.path.join(shots, "%s-products.png" % name)])
            for rows, name in zip(seen, ("till1", "till2")):
                expect(ui, "the stock %s shows" % name, [row[3] for row in rows], ["3.00"])
            expect(ui, "the stock stored", psql(state, "SELECT currentinventory FROM product"),
                   ["3.00"])
        except ui.Fail:
            if shots:
                ui.shot(os.path.join(shots, "failure.png"))
            raise
        finally:
            for s in apps:
                ui.stop(s.app)
            subprocess.run(["bash", PG_SERVER, "stop", state])


def main():
    driver, program, images = sys.argv[1:4]
    if not os.path.isdir(driver):
        print("skipped: the walk driver is not at %s" % driver)
        return walk_support.SKIPPED
    if os.environ.get("ZDV_WALK_DISPLAY") != "private":
        env = dict(os.environ, ZDV_WALK_DISPLAY="private", ZDV_BIN=program, QT_QPA_PLATFORM="xcb",
                   PYTHONPATH=driver)
        # The driver's display, wide enough for two windows side by side.
        with tempfile.TemporaryDirectory(prefix="zado-tills-ui-") as folder:
            with_ui = os.path.join(folder, "with-ui")
            with open(os.path.join(driver, "with-ui")) as original:
                text = original.read().replace("1280x1024x24", "1920x1080x24")
            text = text.replace('here=$(cd "$(dirname "$0")" && pwd)', "here=%s" % driver)
            with open(with_ui, "w") as copy:
                copy.write(text)
            command = ["bash", with_ui, sys.executable, os.path.abspath(__file__), driver,
                       program, images]
            return subprocess.run(command, env=env).returncode
    sys.path.insert(0, driver)
    import zdvui as ui
    try:
        walk(driver, images, os.environ.get("ZDV_WALK_SHOTS"))
    except ui.Fail as e:
        print("tills_walk.py failed: %s" % e)
        return 1
    print("Two tills on one PostgreSQL database sold one ring each; both show 3 left")
    return 0


if __name__ == "__main__":
    sys.exit(main())
