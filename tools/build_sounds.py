#!/usr/bin/env python3
"""Builds the sound archive and the music of the data folder."""
import argparse, os
ap = argparse.ArgumentParser()
ap.add_argument("--src"); ap.add_argument("--out"); ap.add_argument("--tools"); ap.add_argument("--cache")
a = ap.parse_args()
os.makedirs(a.out, exist_ok=True)
