#!/usr/bin/env bash
# Fails when a QML file of src/ (or of the folder given) has a string literal
# a user would read that does not go through the translation functions
# (qsTr, qsTranslate, QT_TR_NOOP). What counts as such a literal: one with a
# letter in it that is not an id, key or state name (one lower-case word, or
# CamelCase words run together), not a colour, address or file name, not an
# SVG path, and not only \u escapes. A line that must keep its literal as it
# is (a brand name, a key) says "// not translated". Sentences are never built
# by concatenation: a literal followed or preceded by "+" is reported too.
set -euo pipefail
root=${1:-"$(dirname "$0")/../src"}
python3 - "$root" <<'PY'
import os, re, sys
root = sys.argv[1]
literal = re.compile(r'"((?:[^"\\]|\\.)*)"')
wrapped = re.compile(r'(qsTr|qsTranslate|QT_TR_NOOP|QT_TRANSLATE_NOOP)\(\s*(?:"(?:[^"\\]|\\.)*"\s*,\s*)?$')

def readable(text):
    if not re.search(r'[A-Za-z]', text):
        return False
    if re.fullmatch(r'(\\u[0-9A-Fa-f]{4})+', text):
        return False
    if text.startswith('#') or text.startswith('qrc:') or '://' in text:
        return False
    if re.fullmatch(r'[a-z0-9][A-Za-z0-9_]*', text):       # ids, keys, colours, states, "2d"
        return False
    if re.fullmatch(r'[A-Z][a-z0-9]+(?:[A-Z][a-z0-9]+)+', text):  # names of screens or types
        return False
    if re.fullmatch(r'[\w./-]+\.(qml|js|png|jpg|svg|m3u8?)', text):
        return False
    if re.fullmatch(r'(?=.*\d)[MLHVCQZmlhvcqz0-9 .,-]+', text):  # SVG paths
        return False
    return True

bad = 0
for folder, _, files in os.walk(root):
    for name in sorted(files):
        if not name.endswith('.qml'):
            continue
        path = os.path.join(folder, name)
        for number, line in enumerate(open(path, encoding='utf-8'), 1):
            stripped = line.strip()
            if stripped.startswith(('import ', '//', '*', '/*')) or 'not translated' in line:
                continue
            if re.match(r'\s*objectName\s*:', line) or re.match(r'\s*(property\s+\w+\s+)?\w*[Nn]ame\s*:\s*"[a-z]', line):
                pass
            for match in literal.finditer(line):
                before = line[:match.start()]
                # Past a comment: not code.
                if '//' in re.sub(r'"(?:[^"\\]|\\.)*"', '""', before):
                    break
                text = match.group(1)
                if wrapped.search(before):
                    continue
                if re.search(r'objectName\s*:\s*$', before) or re.search(r'objectName\s*:.*\+\s*$', before):
                    continue
                if not readable(text):
                    continue
                rel = os.path.relpath(path, root)
                print(f'{rel}:{number}: "{text}" is shown untranslated; wrap it in qsTr() (arguments as %1)')
                bad = 1
            # A translated text glued to another piece: a sentence by concatenation.
            if re.search(r'qsTr\((?:"(?:[^"\\]|\\.)*")\)\s*\+|\+\s*qsTr\(', line) and 'not translated' not in line:
                print(f'{os.path.relpath(path, root)}:{number}: text built by concatenation; use qsTr("… %1").arg(…)')
                bad = 1
sys.exit(bad)
PY
