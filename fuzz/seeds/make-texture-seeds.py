#!/usr/bin/env python3
# Writes the seeds of fuzz_texture_load: one small texture record per reading path. The first byte is the
# target's selector (bit 0: device block-compression support, bits 1-2: level of detail).
#   python3 fuzz/seeds/make-texture-seeds.py
import os, struct

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fuzz_texture_load")
os.makedirs(here, exist_ok=True)

def record(w, h, fmt, mip, version=6):
    dxt = fmt >= 0x31545844
    unit = {20: 3, 21: 4, 22: 4}.get(fmt, 2)
    out = struct.pack("<i", 3) + b"tex" + b"NTF" + bytes([version]) + struct.pack("<iiIi", w, h, fmt, 1 if mip else 0)
    n = 1
    while mip and (w >> n) >= 4 and (h >> n) >= 4:
        n += 1
    for i in range(n):
        lw, lh = w >> i, h >> i
        size = (lw * lh // 2 if fmt == 0x31545844 else lw * lh) if dxt else lw * lh * unit
        out += bytes([i + 1]) * size
    if dxt and mip:
        i = 1
        while (w >> i) >= 4 and (h >> i) >= 4:
            out += bytes([0x80 + i]) * ((w >> i) * (h >> i) * 2)
            i += 1
    elif dxt:
        out += b"\x7f" * (w * h // 4)
    return out

seeds = {
    "dxt1_mip": (1, record(32, 32, 0x31545844, True)),
    "dxt5_mip_nosupport": (2, record(32, 16, 0x35545844, True)),
    "dxt1_single_v7": (1, record(16, 16, 0x31545844, False, 7)),
    "argb_mip_lod1": (3, record(32, 32, 21, True)),
    "rgb_single": (0, record(8, 8, 20, False)),
}
for name, (selector, data) in seeds.items():
    with open(os.path.join(here, name), "wb") as f:
        f.write(bytes([selector]) + data)
