#!/usr/bin/python3
"""Reads `ctest --show-only=json-v1` on stdin and prints one line per registered test: its name,
its program and its environment as Wine needs it, tab-separated. Wine passes no variable that
starts with QT_ to a Windows program; WINEQT_X arrives as QT_X."""
import json
import sys


def wine_variable(setting):
    return "WINE" + setting if setting.startswith("QT_") else setting


def main():
    for test in json.load(sys.stdin)["tests"]:
        environment = []
        for prop in test.get("properties", []):
            if prop["name"] == "ENVIRONMENT":
                environment = [wine_variable(setting) for setting in prop["value"]]
        print("\t".join([test["name"], test["command"][0], " ".join(environment)]))


if __name__ == "__main__":
    main()
