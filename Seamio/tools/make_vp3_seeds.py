#!/usr/bin/env python3
"""Writes the seed files of the ".vp3" fuzz entry point: container files laid out
field by field (all integers big-endian), from a bare root to designs that the
PC-software fixer does and does not recognise.

Usage: make_vp3_seeds.py <folder>"""
import os
import struct
import sys


def u8(v): return struct.pack('>B', v)
def i8(v): return struct.pack('>b', v)
def u16(v): return struct.pack('>H', v)
def i16(v): return struct.pack('>h', v)
def u32(v): return struct.pack('>I', v)
def i32(v): return struct.pack('>i', v)


def utext(s):
    data = s.encode('utf-16-be')
    return u16(len(data)) + data


def atext(s):
    return u16(len(s)) + s.encode('ascii')


def frame(class_id, version, body):
    return struct.pack('>HBI', class_id, version, len(body)) + body


def header():
    return b'%qor%' + u8(0) + utext('Produced with QOR_SD libraryMar  7 2012')


def base(x, y, composite=False):
    out = i32(x) + i32(y) + u8(0) + i16(0)
    out += i32(-500) + i32(500) + i32(-500) + i32(500) + u32(0) + u32(0)
    out += utext('') + u8(100) + u8(100)
    out += i32(4096) + i32(0) + i32(0) + i32(4096)
    out += u8(120) + u8(120) + u8(80) + u8(80) + u8(1)
    if not composite:
        out += u8(0) + utext('')
    return out


def thread(red, green, blue, serial='1801'):
    return (u8(1) + u8(0) + u8(red) + u8(green) + u8(blue) + i8(0) + u16(0) + u8(0) + u8(40) +
            atext(serial) + atext('Thread') + atext('Maker'))


def stitch_data(moves):
    # design encoding, 100 micrometres per unit: 10 units per millimetre
    return u16(1) + u8(1) + u32(len(moves) + 3) + i8(10) + i8(10) + i8(0) + bytes(m & 0xFF for m in moves)


def colour_block(ox, oy, moves, rgb=(255, 0, 0)):
    body = i32(ox) + i32(oy) + thread(*rgb) + i32(0) + i32(0) + stitch_data(moves) + u8(0)
    return frame(0x0005, 0, body)


def normal_design(x, y, blocks):
    return frame(0x0003, 0, base(x, y) + u16(len(blocks)) + b''.join(blocks))


def composite(x, y, parts):
    return frame(0x0004, 0, base(x, y, composite=True) + u16(len(parts)) + b''.join(parts))


def pattern_record():
    dependent = bytes([1, 1, 1, 5, 100, 100, 3, 2, 4, 0x3C])
    independent = (u8(0) + u8(0) + u8(0) + u8(0) + u16(0) + u16(0) + u16(0) +
                   bytes([200, 200, 200, 200, 0, 0]) + i8(30) + u16(900) + bytes([1, 0xFE, 0, 7, 0x22, 0]) +
                   bytes([0x02, 0, 0, 0, 0, 0, 0]))
    # one common-encoding block at 100 micrometres per unit
    payload = bytes([0x05, 0xFB, 0x07, 0x06])
    block = u16(0) + u8(1) + u32(len(payload) + 6) + bytes([10, 10, 10, 0, 0, 0]) + payload
    body = u8(1) + dependent + u8(1) + independent + u8(0) + u8(0) + u8(1) + block
    return frame(0x0006, 1, body)


def root(children, bits=12):
    body = utext('') + i32(5000) + i32(5000) + i32(-5000) + i32(-5000) + u32(100) + u16(len(children))
    body += u8(bits) + u16(len(children)) + b''.join(children)
    return header() + frame(0x0002, 0, body)


def lone(block_y):
    return root([normal_design(1000, 2000, [colour_block(-1000, block_y, [10, 20, 5, 5]),
                                            colour_block(300, 300, [7, 8, 1, 1], (0, 0, 255))])])


def pair(first, second):
    # the look-ahead points are the designs' positions plus their first blocks' offsets
    return root([normal_design(first[0], first[1], [colour_block(0, 0, [1, 1, 2, 2])]),
                 normal_design(second[0], second[1], [colour_block(0, 0, [3, 3, 4, 4])])])


SEEDS = {
    'empty_root': root([]),
    'root_vfixed_16': root([normal_design(0, 0, [])], bits=16),
    'lone_design_fixed': lone(-2040),
    'lone_design_not_fixed': lone(-2051),
    'two_designs_first_y_zero': pair((500, 0), (700, 900)),
    'two_designs_x_sum_zero': pair((500, 100), (-500, 900)),
    'two_designs_not_fixed': pair((500, 100), (700, 900)),
    'three_designs': root([normal_design(0, 0, [colour_block(0, 0, [1, 1])])] * 3),
    'composite_of_two': root([composite(0, 0, [normal_design(10, 10, [colour_block(0, 0, [1, 1])]),
                                               normal_design(-10, 0, [colour_block(0, 0, [2, 2])])])]),
    'composite_sequence': root([composite(0, 0, [pattern_record(), frame(0x000E, 0, b''), pattern_record()])]),
    'pattern_child': root([pattern_record()]),
    'nested_composites': root([composite(0, 0, [composite(0, 0, [composite(0, 0, [normal_design(0, 0, [])])])])]),
    'unknown_child': root([frame(0x0007, 0, b'\x01\x02\x03'), normal_design(0, 0, [colour_block(0, 0, [1, 1])])]),
}


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(folder, name + '.vp3'), 'wb') as out:
            out.write(data)


if __name__ == '__main__':
    main()
