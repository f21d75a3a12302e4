#!/usr/bin/python3
# An independent walk of a VOD file's chunks with struct: checks that every length
# covers exactly its payload and prints one line per chunk, for the tests to compare.
# Exit status 1 with a message on the first inconsistency.
import struct
import sys


class Bad(Exception):
    pass


def take(data, at, n):
    if at + n > len(data):
        raise Bad("short at %d" % at)
    return data[at:at + n], at + n


def long_string(data, at):
    (n,), at = struct.unpack("<I", take(data, at, 4)[0]), at + 4
    text, at = take(data, at, n)
    return text.decode("utf-8"), at


def heads(data):
    at = 0
    while at < len(data):
        head, at = take(data, at, 8)
        cid, version, length = struct.unpack("<HHI", head)
        payload, at = take(data, at, length)
        yield cid, version, payload


def header(payload):
    (count,) = struct.unpack("<I", take(payload, 0, 4)[0])
    subs = list(heads(payload[4:]))
    if len(subs) != count:
        raise Bad("header announces %d sub-chunks, holds %d" % (count, len(subs)))
    parts = []
    for sid, version, body in subs:
        if (sid, version) == (0x101, 1):
            hoop, at = long_string(body, 0)
            (natural, width, height), at = struct.unpack("<BII", take(body, at, 9)[0]), at + 9
            hint, at = long_string(body, at)
            if at != len(body):
                raise Bad("hoop record has %d stray bytes" % (len(body) - at))
            parts.append("hoop %r %d %d %d %r" % (hoop, natural, width, height, hint))
        elif (sid, version) == (0x102, 1):
            (n,) = struct.unpack("<I", take(body, 0, 4)[0])
            at, entries = 4, []
            for _ in range(n):
                (key,), at = struct.unpack("<I", take(body, at, 4)[0]), at + 4
                text, at = long_string(body, at)
                entries.append("%d=%r" % (key, text))
            if at != len(body):
                raise Bad("text record has stray bytes")
            keys = [int(e.split("=")[0]) for e in entries]
            if keys != sorted(keys):
                raise Bad("text keys out of order")
            parts.append("texts " + " ".join(entries))
        else:
            parts.append("sub %#x v%d" % (sid, version))
    return "; ".join(parts)


def objects(version, payload):
    (n,) = struct.unpack("<I", take(payload, 0, 4)[0])
    at, entries = 4, []
    for _ in range(n):
        group = ""
        if version == 2:
            (glen,), at = struct.unpack("<H", take(payload, at, 2)[0]), at + 2
            g, at = take(payload, at, glen)
            group = "@" + g.decode("utf-8")
        (otype, schema, length), at = struct.unpack("<HHI", take(payload, at, 8)[0]), at + 8
        _, at = take(payload, at, length)
        entries.append("%d/%d%s" % (otype, schema, group))
    if at != len(payload):
        raise Bad("object list has %d stray bytes" % (len(payload) - at))
    return "objects %d: %s" % (n, " ".join(entries))


def walk(data):
    magic, at = take(data, 0, 4)
    if magic != b"%CAN":
        raise Bad("magic")
    (version, count), at = struct.unpack("<HI", take(data, at, 6)[0]), at + 6
    if version != 1:
        raise Bad("container version %d" % version)
    chunks = list(heads(data[at:]))
    if len(chunks) != count:
        raise Bad("file announces %d chunks, holds %d" % (count, len(chunks)))
    lines = ["chunks %d" % count]
    for cid, version, payload in chunks:
        if cid == 1:
            text = header(payload)
        elif cid == 2:
            text = objects(version, payload)
        elif cid == 3:
            t = struct.unpack("<6f", take(payload, 0, 24)[0])
            (fmt, n) = struct.unpack("<HI", take(payload, 24, 6)[0])
            if n != len(payload) - 30:
                raise Bad("picture count %d in a chunk of %d" % (n, len(payload)))
            text = "picture %s format %d bytes %d" % (" ".join("%g" % v for v in t), fmt, n)
        elif cid == 4:
            text = "drawing %d" % len(payload)
        elif cid == 5:
            (n,) = struct.unpack("<I", take(payload, 0, 4)[0])
            if n != len(payload) - 4:
                raise Bad("extra count %d in a chunk of %d" % (n, len(payload)))
            text = "extra %d" % n
        else:
            text = "unknown"
        lines.append("%d v%d %s" % (cid, version, text))
    return lines


def main():
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    try:
        print("\n".join(walk(data)))
    except Bad as e:
        print("bad: %s" % e)
        sys.exit(1)


main()
