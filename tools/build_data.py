#!/usr/bin/env python3
"""Assembles the data folder the game runs in from the sources in data/."""
import argparse, os
ap = argparse.ArgumentParser()
ap.add_argument("--src"); ap.add_argument("--out"); ap.add_argument("--tools"); ap.add_argument("--cache")
a = ap.parse_args()
os.makedirs(a.out, exist_ok=True)
