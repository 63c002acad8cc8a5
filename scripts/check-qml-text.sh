#!/usr/bin/env bash
# Fails when a QML file of src/ (or of the folder given) draws text or a
# picture in a way that lets a service's strings or addresses act:
#  - Text, Label: Qt reads markup in them (<img>, <font>, links) unless told
#    otherwise; screens use PlainText.
#  - Image and its kin: they open any address, local files too; screens use
#    WebImage (service pictures, http/https only) or AssetImage (qrc:).
#  - ToolTip (also the attached one), MenuItem and the other Quick Controls
#    that show a `text`: their styles draw it as markup; screens use the
#    Plain* controls of src/ui/controls, which give them a PlainText.
#  - `source:` set on a WebImage or AssetImage (it skips their check).
#  - a `textFormat:` other than plain text, unless the line says
#    "// app-made markup" (a string the program writes itself, never one
#    from a service).
# The project controls themselves are the only places the Qt types appear.
set -euo pipefail
root=${1:-"$(dirname "$0")/../src"}
status=0
while IFS= read -r -d '' file; do
  rel=${file#"$root"/}
  awk -v file="$rel" -v base="$(basename "$file")" '
    function fail(msg) { printf "%s:%d: %s\n", file, NR, msg; bad = 1 }
    BEGIN {
      own["Text"] = "PlainText.qml"; own["Label"] = "PlainText.qml"
      own["Image"] = "WebImage.qml AssetImage.qml"
      own["AnimatedImage"] = "-"; own["BorderImage"] = "-"; own["AnimatedSprite"] = "-"
      own["ToolTip"] = "PlainToolTip.qml"; own["MenuItem"] = "PlainMenuItem.qml"
      split("Button RoundButton ToolButton DelayButton CheckBox RadioButton Switch " \
            "ItemDelegate CheckDelegate RadioDelegate SwitchDelegate SwipeDelegate " \
            "TabButton MenuBarItem ComboBox GroupBox Dialog", styled, " ")
      for (i in styled) own[styled[i]] = "Plain*"
      use["Text"] = "PlainText"; use["Label"] = "PlainText"
      use["Image"] = "WebImage or AssetImage"; use["AnimatedImage"] = use["Image"]
      use["BorderImage"] = use["Image"]; use["AnimatedSprite"] = use["Image"]
      use["ToolTip"] = "PlainToolTip"; use["MenuItem"] = "PlainMenuItem"
      depth = 0; guarded = -1
    }
    {
      line = $0
      marked = index(line, "// app-made markup") > 0
      # Drop comments and string contents; only the structure is read.
      gsub(/"([^"\\]|\\.)*"/, "\"\"", line); gsub(/\047([^\047\\]|\\.)*\047/, "\"\"", line)
      sub(/\/\/.*$/, "", line)
      if (line ~ /^[ \t]*\*/ || line ~ /^[ \t]*\/\*/) next
      rest = line
      while (match(rest, /(^|[^A-Za-z0-9_.])([A-Za-z][A-Za-z0-9_]*\.)?[A-Z][A-Za-z0-9_]*[ \t]*\{/)) {
        decl = substr(rest, RSTART, RLENGTH); rest = substr(rest, RSTART + RLENGTH)
        sub(/^[^A-Za-z]*/, "", decl); sub(/[ \t]*\{$/, "", decl); sub(/^.*\./, "", decl)
        if (decl in own) {
          allowed = own[decl]
          ok = (allowed == "Plain*" && base ~ /^Plain.*\.qml$/) || index(" " allowed " ", " " base " ") > 0
          if (!ok) fail(decl " draws service text or opens any address; use " \
                        (decl in use ? use[decl] : "a Plain* control of src/ui/controls") " instead")
        }
      }
      if (line ~ /(^|[^A-Za-z0-9_.])ToolTip\.[a-z]/ && base != "PlainToolTip.qml")
        fail("the attached ToolTip draws its text as markup; use PlainToolTip instead")
      if (line ~ /textFormat[ \t]*:/ && line !~ /textFormat[ \t]*:[ \t]*[A-Za-z]+\.PlainText[ \t;]*$/ && !marked)
        fail("textFormat other than plain text; only for app-made markup, marked \"// app-made markup\"")
      if (guarded >= 0 && depth == guarded && line ~ /^[ \t]*source[ \t]*:/)
        fail("source set on a WebImage/AssetImage skips its address check; set address or asset")
      if (line ~ /(^|[^A-Za-z0-9_.])(WebImage|AssetImage)[ \t]*\{[^}]*[{; \t]source[ \t]*:/)
        fail("source set on a WebImage/AssetImage skips its address check; set address or asset")
      if (guarded < 0 && line ~ /(^|[^A-Za-z0-9_.])(WebImage|AssetImage)[ \t]*\{/ && line !~ /\}/) {
        guarded = depth + 1
      }
      opens = gsub(/\{/, "{", line); closes = gsub(/\}/, "}", line)
      depth += opens - closes
      if (guarded >= 0 && depth < guarded) guarded = -1
    }
    END { exit bad }
  ' "$file" || status=1
done < <(find "$root" -name '*.qml' -print0 | sort -z)
[ $status -eq 0 ] && echo "qml text: every text is plain, every picture goes through WebImage or AssetImage"
exit $status
