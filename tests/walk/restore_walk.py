#!/usr/bin/python3
"""A day of sales, a backup, the database lost, the backup restored: walked as a shop owner would.

Usage: restore_walk.py DRIVER_FOLDER PROGRAM IMAGES_FOLDER (see walk_support.py; the command-line
program zadividorerav-admin is taken from beside PROGRAM)

The manager sets up a ring with 5 in stock and the cashier sells two of them in cash. After
closing time `zadividorerav-admin backup` copies the database; then the database file is deleted
(as a failed disk or a slip of the hand would lose it) and `zadividorerav-admin restore` puts the
backup back. The program starts again on the restored file: the Products screen shows 3 rings
left and both sales are stored.
"""
import os
import subprocess
import sys
import time

import walk_support

state = {}


def expect(ui, what, seen, wanted):
    if seen != wanted:
        raise ui.Fail("%s: %r, not %r" % (what, seen, wanted))


def admin(ui, root, *arguments):
    command = [state["admin"], "--root", root] + list(arguments)
    done = subprocess.run(command, capture_output=True, text=True)
    print("$ zadividorerav-admin %s\n%s%s" % (" ".join(arguments), done.stdout, done.stderr),
          flush=True)
    if done.returncode != 0:
        raise ui.Fail("zadividorerav-admin %s exited with %d" % (arguments[0], done.returncode))
    return done.stdout


def walk(ui, s, database):
    shots = os.environ.get("ZDV_WALK_SHOTS")
    root = os.path.dirname(os.path.dirname(database))
    sales = "SELECT count(*), sum(OrderTotal) FROM OrderHeader WHERE OrderStatus='Settled'"
    s.log_in()
    s.add_ring(50)
    s.sell_ring_in_cash()
    s.sell_ring_in_cash()
    expect(ui, "the day's sales", ui.sql(database, sales), ["2|100"])
    ui.stop(s.app)

    # After closing time: a backup, then the database is lost.
    written = admin(ui, root, "backup")
    backup = [word for word in written.split() if word.endswith(".db")][-1]
    os.remove(database)
    admin(ui, root, "restore", backup)

    # The next morning the program starts on the restored database.
    app = ui.start(root, timeout=60)
    try:
        s.app = app
        boxes = ui.answer_alerts(app)
        if boxes:
            raise ui.Fail("unexpected boxes at start-up: %s" % boxes)
        s.log_in()
        s.open_window("Settings", "Settings")
        s.open_window("Products", "Products")
        time.sleep(1)
        rows = [row for row in ui.table_rows(app) if row and row[0] == "GR-1"]
        if shots:
            ui.shot(os.path.join(shots, "restored-products.png"))
        expect(ui, "the stock after the restore", [row[3] for row in rows], ["3.00"])
        expect(ui, "the sales after the restore", ui.sql(database, sales), ["2|100"])
        s.close_window("Products")
        s.close_window("Settings")
        # The second sale of the day, opened again from its number.
        ui.click(app, "Edit Order")
        time.sleep(1)
        ui.type_keys("2", delay_ms=5)
        ui.key("Return")
        ui.wait_text(app, "Gold Ring", timeout=10)
        if shots:
            ui.shot(os.path.join(shots, "restored-sale.png"))
    finally:
        ui.stop(app)


def main():
    if len(sys.argv) > 2:
        state["admin"] = os.path.join(os.path.dirname(os.path.abspath(sys.argv[2])),
                                      "zadividorerav-admin")
    return walk_support.main(__file__, walk,
                             "Two sales, a backup, the database deleted and restored: both sales "
                             "and the stock of 3 are back")


if __name__ == "__main__":
    sys.exit(main())
