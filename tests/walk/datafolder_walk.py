#!/usr/bin/python3
"""Walks a newcomer's first days with the data folder in the real window.

Usage: datafolder_walk.py DRIVER_FOLDER PROGRAM IMAGES_FOLDER (see walk_support.py)

The ini names a database with a typing error: the program shows "Connection Error" with the path
it looked for, makes no file, and stops. With the first start's ini it builds the shop, the
administrator logs in and out, and afterwards nothing in the data folder can be read by another
account of the computer. With ZDV_WALK_SHOTS set to a folder, the screens are kept there.
"""
import os
import stat
import sys
import time

import walk_support





def walk(ui, data):
    ini = os.path.join(data, "VuDadezad.ini")
    typo = os.path.join(data, "VuDadezda.db")
    with open(ini, "w") as f:
        f.write("[CONNECTIONTYPE]\nSqlDialect=SQLITE\n[Connection]\nDatabaseName=%s\n" % typo)
    root = os.path.dirname(data)
    app = ui.start(root, timeout=60)
    try:
        end = time.time() + 20
        while not ui.alerts(app) and time.time() < end:
            time.sleep(0.3)
        time.sleep(0.8)
        walk_support.shot(ui, "datafolder-typo")
        # A box without a window under it reaches the accessibility bus without its title on a
        # display without a window manager: its text is what the walk reads.
        title, texts = ui.answer(app, "OK")
        said = " ".join(texts)
        if title not in ("Connection Error", "") or \
                ("The database file %s does not exist" % typo) not in said:
            raise ui.Fail("unexpected box at start: %r %r" % (title, texts))
        walk_support.wait_gone(app)
    finally:
        ui.stop(app)
    if os.path.exists(typo):
        raise ui.Fail("the mistyped database was made")

    # The first start's ini, as scripts/run writes it.
    with open(ini, "w") as f:
        f.write(walk_support.INI.format(database=os.path.join(data, "VuDadezad.db")))
    app = ui.start(root, timeout=60)
    try:
        boxes = ui.answer_alerts(app)
        if boxes:
            raise ui.Fail("unexpected boxes at start-up: %s" % boxes)
        screen = walk_support.Screen(ui, app)
        screen.log_in()
        walk_support.shot(ui, "datafolder-logged-in")
        ui.click(app, "Logout")
        time.sleep(1)
    finally:
        ui.stop(app)
    # As `ls -l` shows them: nothing for the group or others.
    shared = []
    for folder, folders, files in os.walk(data):
        for name in folders + files:
            path = os.path.join(folder, name)
            mode = os.lstat(path).st_mode
            if stat.S_IMODE(mode) & 0o077:
                shared.append("%s %o" % (os.path.relpath(path, data), stat.S_IMODE(mode)))
    # The images are the build's, copied in by the walk itself.
    shared = [entry for entry in shared if not entry.startswith("images")]
    if shared:
        raise ui.Fail("readable by others: %s" % shared)


def run(driver, images):
    with walk_support.fresh_data_folder(driver, images) as (ui, root, data):
        walk(ui, data)


if __name__ == "__main__":
    sys.exit(walk_support.main(
        __file__, None, "a mistyped database was named, and a day's data folder is the shop's own",
        runner=run))
