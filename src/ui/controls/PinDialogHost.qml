import QtQuick
import Pelicore.Ui

// Shows every PIN request as a dialog over the window. One per window.
Item {
    id: host
    Connections {
        target: PinDialog
        function onRequested(request: PinRequest) {
            const view = pinView.createObject(host, { request: request })
            if (view)
                view.open()
            else
                request.cancel()
        }
    }
    Component {
        id: pinView
        PinDialogView { }
    }
}
