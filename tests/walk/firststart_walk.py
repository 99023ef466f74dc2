#!/usr/bin/python3
"""Walks the first start of a day on a shop with a long history, in the real window.

Usage: firststart_walk.py DRIVER_FOLDER PROGRAM IMAGES_FOLDER (see walk_support.py)

The shop is built by a first start; then its day's backup is taken away and a history of 300,000
order lines is written into it (or, with ZDV_WALK_DATABASE naming a database of the program, that
database is copied in instead). The next start is the first of a day again: the login window
shows at once, with "Backing up the database..." at its foot while the day's backup is made
behind it; the line turns into "Backup made at HH:MM", the backup is in the backups folder and
passes SQLite's full integrity check, and the program closes with Exit. With ZDV_WALK_SHOTS set
to a folder, the screens are kept there.
"""
import glob
import os
import shutil
import sqlite3
import sys
import time

import walk_support

GIVEN = os.environ.get("ZDV_WALK_DATABASE", "")
LINES = 300000




def add_history(database):
    """Order lines of past days, written straight into the shop's table."""
    db = sqlite3.connect(database)
    rows = ((str(9000000000 + i), "20250101", "120000000", "20250101120000000", "1", "Y",
             "20250101", "SALE", "old-%d" % (i // 10), "SKU-%d" % (i % 500),
             "Ring %d in 14k gold" % (i % 500), 1, 20 + i % 300) for i in range(LINES))
    db.executemany("INSERT INTO OrderDetail(wcsuid,lastupdatedate,lastupdatetime,updatedatetime,"
                   "locationid,isactive,CreatedDate,ItemType,OrderID,Sku,Name,OrderQuantity,"
                   "UnitPrice) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?)", rows)
    db.commit()
    db.close()


def run(driver, images):
    with walk_support.fresh_data_folder(driver, images) as (ui, root, data):
        database = os.path.join(data, "VuDadezad.db")
        ini = os.path.join(data, "VuDadezad.ini")
        backups = os.path.join(data, "backups")
        if GIVEN:
            shutil.copyfile(GIVEN, database)
            with open(ini, "w") as f:
                f.write("[CONNECTIONTYPE]\nSqlDialect=SQLITE\n[Connection]\nDatabaseName=%s\n"
                        % database)
        else:
            with open(ini, "w") as f:
                f.write(walk_support.INI.format(database=database))
            app = ui.start(root, timeout=60)
            try:
                ui.answer_alerts(app)
                ui.wait_text(app, "Backup made at", timeout=60)
                ui.click(app, "Exit")
                walk_support.wait_gone(app, 120)
            finally:
                ui.stop(app)
            add_history(database)
        shutil.rmtree(backups, ignore_errors=True)

        started = time.time()
        app = ui.start(root, timeout=60)
        try:
            screen = ui.wait_text(app, "User Name", timeout=30)
            shown = time.time() - started
            walk_support.shot(ui, "firststart-login")
            print("login window after %.2f s" % shown, flush=True)
            if "Backing up the database..." not in screen and "Backup made at" not in screen:
                raise ui.Fail("no word of the day's backup under the login: %s" % screen[:300])
            made = glob.glob(os.path.join(backups, "VuDadezad-*.db"))
            if "Backing up the database..." in screen and made:
                raise ui.Fail("a backup under its name while it was being made: %s" % made)
            screen = ui.wait_text(app, "Backup made at", timeout=120)
            print("backup made after %.2f s" % (time.time() - started), flush=True)
            walk_support.shot(ui, "firststart-backup-made")
            if ui.alerts(app):
                raise ui.Fail("boxes after the backup: %s" % ui.alerts(app))
            made = glob.glob(os.path.join(backups, "VuDadezad-*.db"))
            if len(made) != 1:
                raise ui.Fail("expected one backup, found %s" % made)
            check = sqlite3.connect("file:%s?mode=ro" % made[0], uri=True)
            answer = check.execute("PRAGMA integrity_check").fetchone()[0]
            lines = check.execute("SELECT count(*) FROM OrderDetail").fetchone()[0]
            check.close()
            if answer != "ok" or (not GIVEN and lines < LINES):
                raise ui.Fail("the backup is not whole: %s, %d lines" % (answer, lines))
            ui.click(app, "Exit")
            walk_support.wait_gone(app, 120)
        finally:
            ui.stop(app)


if __name__ == "__main__":
    sys.exit(walk_support.main(__file__, None, "the login showed at once and the day's backup "
                               "was made behind it, whole", runner=run))
