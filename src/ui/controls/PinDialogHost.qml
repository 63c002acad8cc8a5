import QtQuick
import Pelicore.Ui

// Shows every PIN request as a dialog over the window. One per window.
Item {
    id: host
    // The dialog on show, if any.
    property PinDialogView current: null
    Connections {
        target: PinDialog
        function onRequested(request: PinRequest) {
            const view = pinView.createObject(host, { request: request })
            if (view) {
                host.current = view
                view.open()
            }
            else
                request.cancel()
        }
    }
    Component {
        id: pinView
        PinDialogView { }
    }
}
