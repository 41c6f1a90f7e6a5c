#!/usr/bin/env python3
"""Writes the search index's text dictionary as a C++ source, from the demo handbook's data script.

The index keeps each term's headword, origin and article text, deflated against this dictionary:
a few hundred bytes deflated alone barely shrink, against the words medical articles share they
shrink by about a third. The most frequent words come last, where deflate reaches them cheapest.
The source defines search::TextDictionary() and search::TextDictionaryDigest() (search/TextDictionary.h);
the digest goes into the index's format mark, so that an index packed against another dictionary
is built anew rather than read back garbled.

Usage: text-dictionary.py DEMO_SQL OUTPUT
"""
import collections
import hashlib
import re
import sys

LIMIT = 8 * 1024  # the window the index deflates with


def main():
    source, output = sys.argv[1], sys.argv[2]
    text = open(source, encoding="utf-8").read()
    fields = re.findall(r'"((?:[^"]|"")*)"', text)
    words = collections.Counter()
    for field in fields:
        plain = re.sub(r"<[^>]+>", " ", field.replace('""', '"'))
        for word in re.findall(r"[А-Яа-яЁёA-Za-z]{4,}", plain):
            words[word] += 1
    chosen = []
    size = 0
    for word, count in words.most_common():
        if count < 2:
            break
        encoded = word.encode("cp1251") + b" "
        if size + len(encoded) > LIMIT:
            break
        chosen.append(encoded)
        size += len(encoded)
    dictionary = b"".join(reversed(chosen))
    body = "".join(f"\\x{byte:02x}" for byte in dictionary)
    lines = [body[i:i + 96] for i in range(0, len(body), 96)]
    digest = hashlib.sha256(dictionary).hexdigest()[:16]
    with open(output, "w", encoding="ascii") as out:
        out.write("// Made by scripts/text-dictionary.py; do not edit.\n")
        out.write('#include "search/TextDictionary.h"\n\n')
        out.write("namespace search {\nnamespace {\n\n")
        out.write("constexpr char kTextDictionary[] =\n")
        for line in lines:
            out.write(f'    "{line}"\n')
        out.write(";\n\n}  // namespace\n\n")
        out.write("std::string_view TextDictionary() { return {kTextDictionary, sizeof kTextDictionary - 1}; }\n\n")
        out.write(f'std::string_view TextDictionaryDigest() {{ return "{digest}"; }}\n\n')
        out.write("}  // namespace search\n")


if __name__ == "__main__":
    main()
