#!/usr/bin/env python3
"""Checks a unity build's batches: no two sources of one batch may define a free function, type or variable
of the same name at file level. Same signatures fail to compile anyway; different ones would silently become
overloads of each other, so a call could reach the other file's helper. A file that collides goes into
cmake/WexUnityApart.cmake.
    check-unity.py <build folder>     every batch CMake wrote there
    check-unity.py <batch file>       one batch"""
import collections
import glob
import os
import re
import sys

FUNCTION = re.compile(r'^(?:static\s+|inline\s+|constexpr\s+|template\s*<[^>]*>\s*)*'
                      r'[A-Za-z_][\w:<>,\s*&]*?[\s*&]([A-Za-z_]\w*)\s*\([^;]*$')
TYPE = re.compile(r'^(?:(?:struct|class|enum(?: class)?|union)\s+([A-Za-z_]\w*)(?!\w|\s*;)'
                  r'|using\s+([A-Za-z_]\w*)\s*=)')
VARIABLE = re.compile(r'^(?!namespace\b|using\b|return\b|extern\b|template\b)'
                      r'(?:(?:static|const|constexpr|inline|thread_local)\s+)*'
                      r'[A-Za-z_][\w:]*(?:<[^;()]*>)?[\s&*]+([A-Za-z_]\w*)\s*(?:=|\[|\{|;)')
NOT_NAMES = {'if', 'for', 'while', 'switch', 'return', 'catch', 'sizeof', 'main', 'TEST', 'TEST_F', 'TEST_P',
             'TYPED_TEST', 'INSTANTIATE_TEST_SUITE_P', 'Q_OBJECT'}


def file_level_names(path):
    names = set()
    with open(path, errors='replace') as f:
        for line in f:
            if not line or line[0] in ' \t#/{}\n':
                continue
            if '::' in re.split(r'[(={]', line)[0]:
                continue  # a member defined out of its class
            for pattern, kind in ((FUNCTION, ''), (TYPE, 'type '), (VARIABLE, 'variable ')):
                m = pattern.match(line)
                name = m and (m.group(1) or m.group(m.lastindex))
                if name and name not in NOT_NAMES:
                    names.add(kind + name)
    return names


def main(build):
    if os.path.isfile(build):
        batches, build = [build], os.path.dirname(build)
    else:
        batches = glob.glob(os.path.join(build, '**', 'Unity', 'unity_*.cxx'), recursive=True)
    faults = 0
    for batch in sorted(batches):
        with open(batch) as f:
            members = re.findall(r'#include "([^"]+)"', f.read())
        members = [m if os.path.isabs(m) else os.path.join(os.path.dirname(batch), m) for m in members]
        where = collections.defaultdict(list)
        for member in members:
            for name in file_level_names(member):
                where[name].append(os.path.basename(member))
        for name, files in sorted(where.items()):
            if len(files) > 1:
                faults += 1
                print(f'{os.path.relpath(batch, build)}: {name} is defined in {", ".join(files)}')
    print(f'{len(batches)} unity batches, {faults} names defined twice')
    return 1 if faults or not batches else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))
