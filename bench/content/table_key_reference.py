#!/usr/bin/env python3
"""The key-mode reference of the table compare benchmark: both files read with the csv module,
rows paired by their first field in a dict, then counted as the table compare counts them."""
import csv
import sys


def rows_by_key(path):
    with open(path, newline="", encoding="utf-8") as f:
        reader = csv.reader(f)
        next(reader, None)  # the header
        return {row[0]: row for row in reader}


left = rows_by_key(sys.argv[1])
right = rows_by_key(sys.argv[2])
same = modified = left_only = 0
for key, row in left.items():
    other = right.get(key)
    if other is None:
        left_only += 1
    elif other == row:
        same += 1
    else:
        modified += 1
right_only = sum(1 for key in right if key not in left)
print(f"{same} same, {modified} modified, {left_only} left only, {right_only} right only")
