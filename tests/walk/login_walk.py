#!/usr/bin/python3
"""Walks the login in the real window, as a user would, through the accessibility driver.

Usage: login_walk.py DRIVER_FOLDER PROGRAM IMAGES_FOLDER (see walk_support.py)

The user name has the focus when the program starts: the walk types the user name straight away,
Enter goes on to the password, Enter logs in; the main screen's title shows.
"""
import sys

import walk_support


def walk(ui, screen, database):
    ui.type_keys("chief")
    ui.key("Return")
    ui.type_keys("chief")
    ui.key("Return")
    ui.wait_text(screen.app, "Logged In as", timeout=20)


if __name__ == "__main__":
    sys.exit(walk_support.main(__file__, walk, "logged in as chief"))
