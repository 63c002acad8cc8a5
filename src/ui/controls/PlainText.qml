import QtQuick

// The project's text: always drawn as plain text, never as markup, so a
// name, title or sentence a service sent cannot bring tags (pictures, fonts,
// links) with it. Screens use this instead of Text (scripts/check-qml-text.sh
// fails on a bare Text, Label, Image, ToolTip or MenuItem).
Text {
    textFormat: Text.PlainText
}
