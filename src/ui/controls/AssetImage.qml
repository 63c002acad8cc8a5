import QtQuick

// One of the program's own pictures: set `asset` to a qrc: address. Anything
// else leaves the picture empty.
Image {
    property string asset: ""

    source: asset.startsWith("qrc:/") ? asset : ""
}
