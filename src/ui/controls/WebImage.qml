import QtQuick
import Pelicore.Ui

// A picture a service names (a poster, a logo, a cover): set `address`, never
// `source`. Only http and https addresses are loaded; anything else (a local
// file, data:, qrc:, another protocol) leaves the picture empty.
Image {
    property string address: ""

    source: PictureAddress.web(address)
}
