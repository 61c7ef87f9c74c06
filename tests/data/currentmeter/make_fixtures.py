#!/usr/bin/env python3
"""Builds the current-meter fixture files from the byte offsets of the file
format, independently of the C++ records:
  three.dmo     version 2 header and three verticals
  three_v1.dmo  the same measurement in the older layout (2492-byte header)
  three_v1_upgraded.dmo  what a save writes after reading three_v1.dmo
"""
import struct

HEADER = 2536
HEADER_V1 = 2492
VERTICAL = 1636


def put(buf, off, fmt, *vals):
    struct.pack_into('<' + fmt, buf, off, *vals)


def text(buf, off, slot, s):
    raw = s.encode('utf-16-le')
    assert len(raw) < slot * 2
    buf[off:off + len(raw)] = raw


def header(version):
    h = bytearray(HEADER)
    put(h, 0x000, 'i', 3)            # kind
    put(h, 0x004, 'I', version)
    put(h, 0x008, 'i', 1)            # meterIndex
    put(h, 0x010, '8H', 2025, 6, 2, 17, 9, 30, 0, 0)    # start
    put(h, 0x020, '8H', 2025, 6, 2, 17, 11, 5, 42, 0)   # end
    put(h, 0x038, 'f', 1.52)         # startLevel
    put(h, 0x040, 'f', 11.5)         # startTemp
    put(h, 0x044, 'f', 11.5)         # endTemp
    put(h, 0x054, 'f', 412.35)       # refPointLevel
    put(h, 0x058, 'f', 0.2)          # rodAtTouch
    put(h, 0x05C, 'f', 812.5)        # result
    put(h, 0x060, 'f', 809.25)       # result2
    put(h, 0x064, 'f', 410.83)       # refDistance
    put(h, 0x068, 'f', 0.4)          # bankDepthRight
    put(h, 0x06C, 'f', 0.35)         # bankDepthLeft
    put(h, 0x070, 'f', 2.75)         # wettedArea
    put(h, 0x078, 'I', 3)            # verticalCount
    text(h, 0x07C, 256, 'Brücke unterhalb Wehr')
    text(h, 0x27C, 256, '2600123/1200456')
    put(h, 0x480, 'f', 0.1)          # meterDiameter
    put(h, 0x48C, 'i', 0)            # defaultMethod
    text(h, 0x494, 15, 'ABCDE')
    text(h, 0x4B2, 22, 'Rivo bei Testdorf')
    for i in range(0x4DE, 0x4DE + 1194, 97):   # reserved bytes are kept as found
        h[i] = i & 0xFF
    put(h, 0x988, 'f', 5.5)          # surfaceWidth
    put(h, 0x9A4, 'f', 0.93)         # vMax
    put(h, 0x9A8, 'I', 0)            # lastVertical
    put(h, 0x9AC, 'f', 1.51)         # gaugeMin
    put(h, 0x9B0, 'f', 1.54)         # gaugeMax
    put(h, 0x9B4, 'f', 1.75)         # rinsumValue
    put(h, 0x9B8, 'f', 1.6)          # manningStricklerValue
    if version >= 2:
        text(h, 0x9BC, 22, '2143')
    return h


def vertical(number, x):
    v = bytearray(VERTICAL)
    put(v, 0x000, 'I', number)
    text(v, 0x004, 50, 'Vertikale %d' % (number + 1))
    put(v, 0x068, 'i', 3)            # ISO 3-Pkt.
    put(v, 0x06C, 'I', 3)
    put(v, 0x070, 'f', x)
    put(v, 0x074, 'f', 0.52)         # bedLevel
    put(v, 0x078, 'f', 0.5)          # vMean
    put(v, 0x07C, '10f', 0.2, 0.6, 0.8, *([0.0] * 7))
    put(v, 0x0A4, '10f', 0.6, 0.5, 0.3, *([0.0] * 7))
    put(v, 0x1BC, '10I', 30, 31, 32, *([0] * 7))
    put(v, 0x1EC, 'f', 0.5)          # fValue
    put(v, 0x1F0, 'f', 1.0)          # waterDepth
    put(v, 0x1F4, 'I', 23)           # pulsePreset
    put(v, 0x1F8, 'i', 1)            # finished
    put(v, 0x1FC, 'i', 1)            # meterIndex
    c = 0x200                        # calibration
    text(v, c + 0, 198, 'OTT C31 Nr. 4711 mit sehr langem Namen')
    text(v, c + 396, 22, 'Schaufel 1')
    text(v, c + 440, 22, 'Eichung 2019')
    put(v, c + 484, 'f', 0.1)
    text(v, c + 492, 66, 'Kanal Zürich')
    put(v, c + 624, '3f', 0.2, 0.6, 1.2)
    put(v, c + 824, '3f', 0.5, 1.5, 3.0)
    put(v, c + 1084, 'I', 3)
    put(v, c + 1096, 'I', 12)
    put(v, 0x64C, 'f', 0.05)         # footDistance
    put(v, 0x660, 'I', 0)            # gaugeCount
    return v


def main():
    verticals = [vertical(i, x) for i, x in enumerate((0.5, 2.0, 3.5))]
    with open('three.dmo', 'wb') as f:
        f.write(header(2))
        for v in verticals:
            f.write(v)
    old = header(1)
    with open('three_v1.dmo', 'wb') as f:
        f.write(old[:HEADER_V1])
        for v in verticals:
            f.write(v)
    up = bytearray(old)
    put(up, 0x004, 'I', 2)
    with open('three_v1_upgraded.dmo', 'wb') as f:
        f.write(up)
        for v in verticals:
            f.write(v)


if __name__ == '__main__':
    main()
