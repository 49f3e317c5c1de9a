#!/usr/bin/python3
# An independent vault file reader and writer over PyNaCl, for the tests:
# the same key derivation and chunking, written from the format alone.
#   vault_interop.py encrypt|decrypt <source> <target> <pass phrase>
import sys

from nacl import bindings as b

CHUNK = 81920
ABYTES = b.crypto_secretstream_xchacha20poly1305_ABYTES


def key_of(phrase):
    return b.crypto_pwhash_alg(32, phrase, bytes(16), 2, 67108864,
                               b.crypto_pwhash_ALG_ARGON2ID13)


def encrypt(source, target, key):
    state = b.crypto_secretstream_xchacha20poly1305_state()
    header = b.crypto_secretstream_xchacha20poly1305_init_push(state, key)
    with open(source, "rb") as f, open(target, "wb") as out:
        out.write(header)
        data = f.read()
        pos = 0
        # Full chunks are MESSAGE chunks; the rest (maybe nothing) is FINAL.
        while len(data) - pos >= CHUNK:
            out.write(b.crypto_secretstream_xchacha20poly1305_push(
                state, data[pos:pos + CHUNK], None,
                b.crypto_secretstream_xchacha20poly1305_TAG_MESSAGE))
            pos += CHUNK
        out.write(b.crypto_secretstream_xchacha20poly1305_push(
            state, data[pos:], None, b.crypto_secretstream_xchacha20poly1305_TAG_FINAL))


def decrypt(source, target, key):
    with open(source, "rb") as f:
        data = f.read()
    state = b.crypto_secretstream_xchacha20poly1305_state()
    b.crypto_secretstream_xchacha20poly1305_init_pull(state, data[:24], key)
    pos = 24
    plain = bytearray()
    while True:
        piece = data[pos:pos + CHUNK + ABYTES]
        pos += len(piece)
        message, tag = b.crypto_secretstream_xchacha20poly1305_pull(state, piece, None)
        plain += message
        if tag == b.crypto_secretstream_xchacha20poly1305_TAG_FINAL:
            if pos != len(data):
                sys.exit("data after the final chunk")
            break
        if pos >= len(data):
            sys.exit("premature end")
    with open(target, "wb") as out:
        out.write(plain)


if __name__ == "__main__":
    mode, source, target, phrase = sys.argv[1:5]
    key = key_of(phrase.encode("ascii"))
    (encrypt if mode == "encrypt" else decrypt)(source, target, key)
