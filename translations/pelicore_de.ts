<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>AccountRowListModel</name>
    <message>
        <source>Unlimited</source>
        <translation>Unbegrenzt</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>Expires</source>
        <translation>Läuft ab</translation>
    </message>
    <message>
        <source>Connections</source>
        <translation>Verbindungen</translation>
    </message>
    <message>
        <source>Trial</source>
        <translation>Testzugang</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Formats</source>
        <translation>Formate</translation>
    </message>
</context>
<context>
    <name>AppFrame</name>
    <message>
        <source>Close Pelicore?</source>
        <translation>Pelicore schließen?</translation>
    </message>
    <message>
        <source>Keep open</source>
        <translation>Geöffnet lassen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>Catalog</name>
    <message>
        <source>Removed “%1” from Favorites</source>
        <translation>„%1“ aus Favoriten entfernt</translation>
    </message>
    <message>
        <source>★  Added “%1” to Favorites</source>
        <translation>★  „%1“ zu Favoriten hinzugefügt</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Download again</source>
        <translation>Erneut laden</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Remove from Favorites</source>
        <translation>Aus Favoriten entfernen</translation>
    </message>
    <message>
        <source>Add to Favorites</source>
        <translation>Zu Favoriten hinzufügen</translation>
    </message>
    <message>
        <source>All Channels</source>
        <translation>Alle Sender</translation>
    </message>
    <message>
        <source>All Movies</source>
        <translation>Alle Filme</translation>
    </message>
    <message>
        <source>All Series</source>
        <translation>Alle Serien</translation>
    </message>
    <message>
        <source>Nothing matches %1</source>
        <translation>Nichts passt zu %1</translation>
    </message>
    <message>
        <source>Nothing in this category</source>
        <translation>Nichts in dieser Kategorie</translation>
    </message>
    <message>
        <source>Ch %1</source>
        <translation>K %1</translation>
    </message>
    <message>
        <source>%1 %2 so far</source>
        <translation>%1 %2 bisher</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>%1 of %2 %3</source>
        <translation>%1 von %2 %3</translation>
    </message>
    <message>
        <source>sorted by %1</source>
        <translation>sortiert: %1</translation>
    </message>
    <message>
        <source>matching %1</source>
        <translation>passend zu %1</translation>
    </message>
    <message>
        <source>loading more…</source>
        <translation>lädt weitere…</translation>
    </message>
    <message>
        <source>keep going for more</source>
        <translation>weiterblättern für mehr</translation>
    </message>
    <message numerus="yes">
        <source>%n match(es)</source>
        <translation>
            <numerusform>%n Treffer</numerusform>
            <numerusform>%n Treffer</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 of %2 %3 · keep going for more, or search</source>
        <translation>%1 von %2 %3 · weiterblättern für mehr, oder suchen</translation>
    </message>
    <message>
        <source>Live TV</source>
        <translation>Live-TV</translation>
    </message>
    <message>
        <source>Search %1…</source>
        <translation>%1 durchsuchen…</translation>
    </message>
    <message>
        <source>Movies</source>
        <translation>Filme</translation>
    </message>
    <message>
        <source>Series</source>
        <translation>Serien</translation>
    </message>
</context>
<context>
    <name>CatalogScaffold</name>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Choose another category</source>
        <translation>Andere Kategorie wählen</translation>
    </message>
</context>
<context>
    <name>CatchupSheet</name>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>No recorded programmes available</source>
        <translation>Keine aufgezeichneten Sendungen verfügbar</translation>
    </message>
    <message>
        <source>CATCH-UP · %1</source>
        <translation>ZEITVERSETZT · %1</translation>
    </message>
    <message>
        <source>Save to Downloads</source>
        <translation>In Downloads speichern</translation>
    </message>
</context>
<context>
    <name>Channel</name>
    <message>
        <source>Channel %1</source>
        <translation>Sender %1</translation>
    </message>
    <message>
        <source>Unnamed channel</source>
        <translation>Sender ohne Namen</translation>
    </message>
</context>
<context>
    <name>ChannelNameCard</name>
    <message>
        <source>CH %1</source>
        <translation>K %1</translation>
    </message>
</context>
<context>
    <name>ClassicLanding</name>
    <message>
        <source>Favorite Channels</source>
        <translation>Favoriten</translation>
    </message>
    <message>
        <source>Live TV</source>
        <translation>Live-TV</translation>
    </message>
    <message>
        <source>Movies</source>
        <translation>Filme</translation>
    </message>
    <message>
        <source>Series</source>
        <translation>Serien</translation>
    </message>
    <message>
        <source>Downloads</source>
        <translation>Downloads</translation>
    </message>
    <message>
        <source>TV guide</source>
        <translation>TV-Programm</translation>
    </message>
</context>
<context>
    <name>ClassicTopBar</name>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
</context>
<context>
    <name>ConfirmDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>Connections</name>
    <message>
        <source>Your service allows one connection at a time and it is in use; this starts when one is free.</source>
        <translation>Ihr Dienst erlaubt eine Verbindung gleichzeitig, und sie ist belegt; es beginnt, sobald sie frei ist.</translation>
    </message>
    <message>
        <source>Your service allows %1 connections at a time and all of them are in use; this starts when one is free.</source>
        <translation>Ihr Dienst erlaubt %1 Verbindungen gleichzeitig, und alle sind belegt; es beginnt, sobald eine frei ist.</translation>
    </message>
    <message>
        <source>Your service allows one connection at a time and it is in use by a download, so there is no preview.</source>
        <translation>Ihr Dienst erlaubt eine Verbindung gleichzeitig, und ein Download belegt sie; deshalb gibt es keine Vorschau.</translation>
    </message>
    <message>
        <source>Your service allows %1 connections at a time and all of them are in use by a download, so there is no preview.</source>
        <translation>Ihr Dienst erlaubt %1 Verbindungen gleichzeitig, und Downloads belegen alle; deshalb gibt es keine Vorschau.</translation>
    </message>
    <message>
        <source>Your service allows one connection at a time and it is in use, so there is no preview.</source>
        <translation>Ihr Dienst erlaubt eine Verbindung gleichzeitig, und sie ist belegt; deshalb gibt es keine Vorschau.</translation>
    </message>
    <message>
        <source>Your service allows %1 connections at a time and all of them are in use, so there is no preview.</source>
        <translation>Ihr Dienst erlaubt %1 Verbindungen gleichzeitig, und alle sind belegt; deshalb gibt es keine Vorschau.</translation>
    </message>
    <message>
        <source>Your service allows one connection at a time and it is in use by a download. Pause a download to watch this?</source>
        <translation>Ihr Dienst erlaubt eine Verbindung gleichzeitig, und ein Download belegt sie. Einen Download pausieren, um das anzusehen?</translation>
    </message>
    <message>
        <source>Your service allows %1 connections at a time and all of them are in use by a download. Pause a download to watch this?</source>
        <translation>Ihr Dienst erlaubt %1 Verbindungen gleichzeitig, und Downloads belegen alle. Einen Download pausieren, um das anzusehen?</translation>
    </message>
    <message>
        <source>Your service allows one connection at a time and it is in use.</source>
        <translation>Ihr Dienst erlaubt eine Verbindung gleichzeitig, und sie ist belegt.</translation>
    </message>
    <message>
        <source>Your service allows %1 connections at a time and all of them are in use.</source>
        <translation>Ihr Dienst erlaubt %1 Verbindungen gleichzeitig, und alle sind belegt.</translation>
    </message>
</context>
<context>
    <name>ContinueRail</name>
    <message>
        <source>Continue watching</source>
        <translation>Weiterschauen</translation>
    </message>
    <message>
        <source>Remove from Continue watching</source>
        <translation>Aus „Weiterschauen“ entfernen</translation>
    </message>
</context>
<context>
    <name>CopyMacButton</name>
    <message>
        <source>MAC</source>
        <translation>MAC</translation>
    </message>
    <message>
        <source>Copy MAC address</source>
        <translation>MAC-Adresse kopieren</translation>
    </message>
    <message>
        <source>COPIED</source>
        <translation>KOPIERT</translation>
    </message>
</context>
<context>
    <name>DownloadCard</name>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Show in folder</source>
        <translation>Im Ordner zeigen</translation>
    </message>
</context>
<context>
    <name>DownloadScreen</name>
    <message>
        <source>ACTIVITY</source>
        <translation>AKTIVITÄT</translation>
    </message>
    <message>
        <source>Stop this download?</source>
        <translation>Diesen Download anhalten?</translation>
    </message>
    <message>
        <source>The part already saved will be thrown away. You can start it again later.</source>
        <translation>Der bereits gespeicherte Teil wird verworfen. Sie können ihn später erneut starten.</translation>
    </message>
    <message>
        <source>Keep downloading</source>
        <translation>Weiter laden</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>Keep downloading in the background to go on watching and browsing  ·  Esc to stop</source>
        <translation>Im Hintergrund weiterladen, um weiter zu schauen und zu stöbern  ·  Esc zum Anhalten</translation>
    </message>
</context>
<context>
    <name>DownloadToggle</name>
    <message>
        <source>Saved in Downloads (click to download again)</source>
        <translation>In Downloads gespeichert (klicken, um erneut zu laden)</translation>
    </message>
    <message>
        <source>Download to this PC</source>
        <translation>Auf diesen PC laden</translation>
    </message>
</context>
<context>
    <name>Downloads</name>
    <message>
        <source>A part of the video is unreasonably large.</source>
        <translation>Ein Teil des Videos ist unvernünftig groß.</translation>
    </message>
    <message>
        <source>The encryption key the server sent is not 16 bytes.</source>
        <translation>Der vom Server gesendete Schlüssel ist nicht 16 Bytes lang.</translation>
    </message>
    <message>
        <source>The link does not point to a web address, so it cannot be downloaded.</source>
        <translation>Der Link zeigt auf keine Webadresse und kann daher nicht geladen werden.</translation>
    </message>
    <message>
        <source>The playlist names an address that is not a web address, so it was not opened.</source>
        <translation>Die Wiedergabeliste nennt eine Adresse, die keine Webadresse ist; sie wurde nicht geöffnet.</translation>
    </message>
    <message>
        <source>The server redirected to an address that is not a web address, so it was not opened.</source>
        <translation>Der Server leitete auf eine Adresse um, die keine Webadresse ist; sie wurde nicht geöffnet.</translation>
    </message>
    <message>
        <source>The video server refused this link (HTTP %1). The line may not include downloads of this title, or the link expired — try again.</source>
        <translation>Der Videoserver hat diesen Link abgelehnt (HTTP %1). Vielleicht umfasst der Zugang keine Downloads dieses Titels, oder der Link ist abgelaufen — versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The video server has no such file (HTTP 404). The title may have been removed.</source>
        <translation>Der Videoserver hat diese Datei nicht (HTTP 404). Der Titel wurde vielleicht entfernt.</translation>
    </message>
    <message>
        <source>The video server is rate-limiting this line (HTTP 429). Wait a minute and try again.</source>
        <translation>Der Videoserver bremst diesen Zugang (HTTP 429). Warten Sie eine Minute und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The video server answered HTTP %1.</source>
        <translation>Der Videoserver antwortete mit HTTP %1.</translation>
    </message>
    <message>
        <source>The video server had an internal error (HTTP %1). Try again later.</source>
        <translation>Der Videoserver hatte einen internen Fehler (HTTP %1). Versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>Asking the service for the link…</source>
        <translation>Der Dienst wird nach dem Link gefragt…</translation>
    </message>
    <message>
        <source>Paused.</source>
        <translation>Pausiert.</translation>
    </message>
    <message>
        <source>Cancelled. Nothing was kept.</source>
        <translation>Abgebrochen. Nichts wurde behalten.</translation>
    </message>
    <message>
        <source>The server redirected nowhere.</source>
        <translation>Der Server leitete ins Leere um.</translation>
    </message>
    <message>
        <source>Too many redirects.</source>
        <translation>Zu viele Umleitungen.</translation>
    </message>
    <message>
        <source>The playlist is unreasonably large.</source>
        <translation>Die Wiedergabeliste ist unvernünftig groß.</translation>
    </message>
    <message>
        <source>The server sent another part of the file than the one asked for.</source>
        <translation>Der Server sandte einen anderen Teil der Datei als den erbetenen.</translation>
    </message>
    <message>
        <source>The saved part cannot be continued; starting over.</source>
        <translation>Der gespeicherte Teil lässt sich nicht fortsetzen; es beginnt von vorn.</translation>
    </message>
    <message>
        <source>Resuming at %1 of %2.</source>
        <translation>Fortsetzen bei %1 von %2.</translation>
    </message>
    <message>
        <source>an unknown size</source>
        <translation>unbekannter Größe</translation>
    </message>
    <message>
        <source>Server answered: %1 file, %2.</source>
        <translation>Server antwortete: %1-Datei, %2.</translation>
    </message>
    <message>
        <source>Server answered: %1 file, size not announced.</source>
        <translation>Server antwortete: %1-Datei, Größe nicht angegeben.</translation>
    </message>
    <message>
        <source>Downloading…</source>
        <translation>Wird geladen…</translation>
    </message>
    <message>
        <source>The connection closed early: %1 of %2 arrived.</source>
        <translation>Die Verbindung endete zu früh: %1 von %2 kamen an.</translation>
    </message>
    <message>
        <source>The playlist names no key for its encrypted parts.</source>
        <translation>Die Wiedergabeliste nennt keinen Schlüssel für ihre verschlüsselten Teile.</translation>
    </message>
    <message>
        <source>One quality offered.</source>
        <translation>Eine Qualität angeboten.</translation>
    </message>
    <message>
        <source>%1 qualities offered; taking the best.</source>
        <translation>%1 Qualitäten angeboten; die beste wird genommen.</translation>
    </message>
    <message>
        <source>One quality offered (%1).</source>
        <translation>Eine Qualität angeboten (%1).</translation>
    </message>
    <message>
        <source>%1 qualities offered; taking the best (%2).</source>
        <translation>%1 Qualitäten angeboten; die beste wird genommen (%2).</translation>
    </message>
    <message>
        <source>The playlist lists no video parts.</source>
        <translation>Die Wiedergabeliste enthält keine Videoteile.</translation>
    </message>
    <message>
        <source>The playlist lists more video parts than a title has.</source>
        <translation>Die Wiedergabeliste enthält mehr Videoteile, als ein Titel hat.</translation>
    </message>
    <message>
        <source>This is a live stream, not a file — it has no end to download to.</source>
        <translation>Das ist ein Live-Stream, keine Datei — er hat kein Ende, bis zu dem man laden könnte.</translation>
    </message>
    <message>
        <source>These parts use %1 protection, which cannot be saved as a plain file.</source>
        <translation>Diese Teile sind mit %1 geschützt und lassen sich nicht als einfache Datei speichern.</translation>
    </message>
    <message>
        <source>Playlist read: %1 parts, %2, saving as %3.</source>
        <translation>Wiedergabeliste gelesen: %1 Teile, %2, gespeichert als %3.</translation>
    </message>
    <message>
        <source>Playlist read: %1 parts, saving as %2.</source>
        <translation>Wiedergabeliste gelesen: %1 Teile, gespeichert als %2.</translation>
    </message>
    <message>
        <source>Downloading part 1 of %1…</source>
        <translation>Teil 1 von %1 wird geladen…</translation>
    </message>
    <message>
        <source>Resuming at part %1 of %2.</source>
        <translation>Fortsetzen bei Teil %1 von %2.</translation>
    </message>
    <message>
        <source>Downloading part %1 of %2…</source>
        <translation>Teil %1 von %2 wird geladen…</translation>
    </message>
    <message>
        <source>No file was written.</source>
        <translation>Es wurde keine Datei geschrieben.</translation>
    </message>
    <message>
        <source>The file vanished while downloading.</source>
        <translation>Die Datei verschwand während des Ladens.</translation>
    </message>
    <message>
        <source>Nothing arrived from the server.</source>
        <translation>Vom Server kam nichts an.</translation>
    </message>
    <message>
        <source>Saved: %1.</source>
        <translation>Gespeichert: %1.</translation>
    </message>
    <message>
        <source>There is no link for this title.</source>
        <translation>Für diesen Titel gibt es keinen Link.</translation>
    </message>
    <message>
        <source>Contacting %1…</source>
        <translation>Verbindung mit %1…</translation>
    </message>
    <message>
        <source>the video server</source>
        <translation>dem Videoserver</translation>
    </message>
    <message>
        <source>The saved part does not match the file any more; starting over.</source>
        <translation>Der gespeicherte Teil passt nicht mehr zur Datei; es beginnt von vorn.</translation>
    </message>
    <message>
        <source>The server sent a text page instead of a video. The link may have expired — try again.</source>
        <translation>Der Server sandte eine Textseite statt eines Videos. Der Link ist vielleicht abgelaufen — versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Connect to the service this title came from to continue it.</source>
        <translation>Verbinden Sie sich mit dem Dienst dieses Titels, um ihn fortzusetzen.</translation>
    </message>
    <message>
        <source>Waiting for its turn.</source>
        <translation>Wartet, bis er an der Reihe ist.</translation>
    </message>
    <message>
        <source>An encrypted part had an odd length.</source>
        <translation>Ein verschlüsselter Teil hatte eine ungültige Länge.</translation>
    </message>
    <message>
        <source>An encrypted part is unreasonably large.</source>
        <translation>Ein verschlüsselter Teil ist unvernünftig groß.</translation>
    </message>
    <message>
        <source>Stopped: %1</source>
        <translation>Angehalten: %1</translation>
    </message>
    <message>
        <source>The recording could not be saved.</source>
        <translation>Die Aufnahme konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Nothing was recorded.</source>
        <translation>Es wurde nichts aufgenommen.</translation>
    </message>
    <message>
        <source>Waiting for %1.</source>
        <translation>Warten bis %1.</translation>
    </message>
    <message>
        <source>The channel did not come back; the recording ends here.</source>
        <translation>Der Sender kam nicht zurück; die Aufnahme endet hier.</translation>
    </message>
    <message>
        <source>The connection dropped; asking for a fresh link…</source>
        <translation>Die Verbindung brach ab; ein neuer Link wird erbeten…</translation>
    </message>
    <message>
        <source>Reconnected; about %1 s may be missing.</source>
        <translation>Wieder verbunden; etwa %1 s fehlen vielleicht.</translation>
    </message>
    <message>
        <source>The stream came back renumbered; a piece of unknown length may be missing.</source>
        <translation>Der Stream kam neu nummeriert zurück; ein Stück unbekannter Länge fehlt vielleicht.</translation>
    </message>
    <message>
        <source>A gap: %1 parts (about %2 s) are missing after the reconnection.</source>
        <translation>Eine Lücke: %1 Teile (etwa %2 s) fehlen nach dem Neuverbinden.</translation>
    </message>
    <message>
        <source>Reconnected with nothing missing.</source>
        <translation>Wieder verbunden, nichts fehlt.</translation>
    </message>
    <message>
        <source>These parts use %1 protection, which cannot be recorded.</source>
        <translation>Diese Teile sind mit %1 geschützt und lassen sich nicht aufnehmen.</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Measuring…</source>
        <translation>Wird gemessen…</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>%1 Mb/s</source>
        <translation>%1 Mbit/s</translation>
    </message>
    <message>
        <source>Downloaded</source>
        <translation>Geladen</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Geschwindigkeit</translation>
    </message>
    <message>
        <source>Time left</source>
        <translation>Restzeit</translation>
    </message>
    <message>
        <source>Elapsed</source>
        <translation>Vergangen</translation>
    </message>
    <message>
        <source>Parts</source>
        <translation>Teile</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Qualität</translation>
    </message>
    <message>
        <source>Runtime</source>
        <translation>Laufzeit</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>PREPARING</source>
        <translation>VORBEREITUNG</translation>
    </message>
    <message>
        <source>CONNECTING</source>
        <translation>VERBINDUNG</translation>
    </message>
    <message>
        <source>DOWNLOADING</source>
        <translation>WIRD GELADEN</translation>
    </message>
    <message>
        <source>FINISHING</source>
        <translation>ABSCHLUSS</translation>
    </message>
    <message>
        <source>SAVED — READY TO WATCH</source>
        <translation>GESPEICHERT — BEREIT ZUM ANSEHEN</translation>
    </message>
    <message>
        <source>STOPPED</source>
        <translation>ANGEHALTEN</translation>
    </message>
    <message>
        <source>CANCELLED</source>
        <translation>ABGEBROCHEN</translation>
    </message>
    <message>
        <source>Service</source>
        <translation>Dienst</translation>
    </message>
    <message>
        <source>Video server</source>
        <translation>Videoserver</translation>
    </message>
    <message>
        <source>Saving to</source>
        <translation>Speichern in</translation>
    </message>
    <message>
        <source>Play now</source>
        <translation>Jetzt abspielen</translation>
    </message>
    <message>
        <source>Show in folder</source>
        <translation>Im Ordner zeigen</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Stop download</source>
        <translation>Download anhalten</translation>
    </message>
    <message>
        <source>Keep downloading in the background</source>
        <translation>Im Hintergrund weiterladen</translation>
    </message>
    <message>
        <source>Saved today</source>
        <translation>Heute gespeichert</translation>
    </message>
    <message>
        <source>Saved yesterday</source>
        <translation>Gestern gespeichert</translation>
    </message>
    <message numerus="yes">
        <source>Saved %n day(s) ago</source>
        <translation>
            <numerusform>Vor %n Tag gespeichert</numerusform>
            <numerusform>Vor %n Tagen gespeichert</numerusform>
        </translation>
    </message>
    <message>
        <source>Saved %1/%2/%3</source>
        <translation>Gespeichert am %1.%2.%3</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Aufnahme</translation>
    </message>
    <message>
        <source>Recording  ·  %1</source>
        <translation>Aufnahme  ·  %1</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>Wird geladen</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>Wartet</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Pausiert</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Angehalten</translation>
    </message>
    <message>
        <source>The part already saved is kept.</source>
        <translation>Der bereits gespeicherte Teil bleibt erhalten.</translation>
    </message>
    <message>
        <source>Nothing saved yet</source>
        <translation>Noch nichts gespeichert</translation>
    </message>
    <message>
        <source>Saving “%1” in the background; see Downloads.</source>
        <translation>„%1“ wird im Hintergrund gespeichert; siehe Downloads.</translation>
    </message>
    <message>
        <source>This programme is already on its way to Downloads.</source>
        <translation>Diese Sendung ist schon auf dem Weg in die Downloads.</translation>
    </message>
    <message>
        <source>"%1" is scheduled to record at %2. Recordings only run while Pelicore is open. Close anyway?</source>
        <translation>„%1“ soll um %2 aufgenommen werden. Aufnahmen laufen nur, solange Pelicore geöffnet ist. Trotzdem schließen?</translation>
    </message>
    <message>
        <source>%1 recordings are scheduled in the next %2 hours, the first "%3" at %4. Recordings only run while Pelicore is open. Close anyway?</source>
        <translation>In den nächsten %2 Stunden sind %1 Aufnahmen geplant, die erste „%3“ um %4. Aufnahmen laufen nur, solange Pelicore geöffnet ist. Trotzdem schließen?</translation>
    </message>
</context>
<context>
    <name>DownloadsScreen</name>
    <message>
        <source>Downloads</source>
        <translation>Downloads</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>Ordner öffnen</translation>
    </message>
    <message>
        <source>Nothing saved yet</source>
        <translation>Noch nichts gespeichert</translation>
    </message>
    <message>
        <source>In Movies, hover a poster and click its download arrow, right-click it and choose Download, or press D with it selected. In a series, use the arrow beside an episode. Saved titles appear here and play even when the service is slow or down.</source>
        <translation>Zeigen Sie unter Filme auf ein Poster und klicken Sie auf seinen Download-Pfeil, klicken Sie es mit der rechten Maustaste an und wählen Sie Download, oder drücken Sie D, wenn es ausgewählt ist. In einer Serie nutzen Sie den Pfeil neben einer Folge. Gespeicherte Titel erscheinen hier und laufen auch, wenn der Dienst langsam oder nicht erreichbar ist.</translation>
    </message>
    <message>
        <source>Files are kept in %1</source>
        <translation>Die Dateien liegen in %1</translation>
    </message>
    <message>
        <source>Delete this download?</source>
        <translation>Diesen Download löschen?</translation>
    </message>
    <message>
        <source>Keep</source>
        <translation>Behalten</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>EpisodeRow</name>
    <message>
        <source>Saved in Downloads</source>
        <translation>In Downloads gespeichert</translation>
    </message>
    <message>
        <source>Download to this PC</source>
        <translation>Auf diesen PC laden</translation>
    </message>
    <message>
        <source>✓ Watched</source>
        <translation>✓ Gesehen</translation>
    </message>
</context>
<context>
    <name>Failure</name>
    <message>
        <source>Something went wrong. Try again.</source>
        <translation>Etwas ist schiefgegangen. Versuchen Sie es erneut.</translation>
    </message>
</context>
<context>
    <name>Favorites</name>
    <message>
        <source>★ Favorites</source>
        <translation>★ Favoriten</translation>
    </message>
    <message>
        <source>↺ Recently watched</source>
        <translation>↺ Zuletzt gesehen</translation>
    </message>
</context>
<context>
    <name>ForgetServiceDialog</name>
    <message>
        <source>Remove service?</source>
        <translation>Dienst entfernen?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
</context>
<context>
    <name>Guide</name>
    <message>
        <source>All Channels</source>
        <translation>Alle Sender</translation>
    </message>
    <message>
        <source>Guide not available</source>
        <translation>Programm nicht verfügbar</translation>
    </message>
    <message>
        <source>No information</source>
        <translation>Keine Angaben</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>Wird geladen…</translation>
    </message>
    <message>
        <source>This programme is no longer in the archive.</source>
        <translation>Diese Sendung ist nicht mehr im Archiv.</translation>
    </message>
    <message>
        <source>This channel keeps no recordings.</source>
        <translation>Dieser Sender bewahrt keine Aufzeichnungen auf.</translation>
    </message>
    <message>
        <source>Reminder set: %1 at %2.</source>
        <translation>Erinnerung gesetzt: %1 um %2.</translation>
    </message>
    <message>
        <source>Reminder removed.</source>
        <translation>Erinnerung entfernt.</translation>
    </message>
    <message>
        <source>The channel of this reminder is no longer offered.</source>
        <translation>Der Sender dieser Erinnerung wird nicht mehr angeboten.</translation>
    </message>
</context>
<context>
    <name>GuideRecordChoice</name>
    <message>
        <source>Record</source>
        <translation>Aufnehmen</translation>
    </message>
    <message>
        <source>OK: choose   ·   Back: close</source>
        <translation>OK: wählen   ·   Zurück: schließen</translation>
    </message>
</context>
<context>
    <name>GuideRecorder</name>
    <message>
        <source>Don't record it</source>
        <translation>Nicht aufnehmen</translation>
    </message>
    <message>
        <source>Record it: %1 – %2</source>
        <translation>Aufnehmen: %1 – %2</translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation>Aufnahme beenden</translation>
    </message>
    <message>
        <source>Until it ends (%1)</source>
        <translation>Bis zum Ende (%1)</translation>
    </message>
    <message>
        <source>Until I stop it</source>
        <translation>Bis ich sie beende</translation>
    </message>
    <message>
        <source>30 min</source>
        <translation>30 Min.</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 Stunde</translation>
    </message>
    <message>
        <source>2 hours</source>
        <translation>2 Stunden</translation>
    </message>
    <message>
        <source>Only a programme on air or still to come can be recorded.</source>
        <translation>Aufnehmen lässt sich nur eine Sendung, die gerade läuft oder noch kommt.</translation>
    </message>
    <message>
        <source>Recording stopped; it is kept in Downloads.</source>
        <translation>Aufnahme beendet; sie liegt unter Downloads.</translation>
    </message>
    <message>
        <source>%1 will not be recorded.</source>
        <translation>%1 wird nicht aufgenommen.</translation>
    </message>
    <message>
        <source>This programme could not be set to record.</source>
        <translation>Diese Sendung konnte nicht zur Aufnahme vorgemerkt werden.</translation>
    </message>
    <message>
        <source>Recording %1 until %2; it is kept in Downloads.</source>
        <translation>%1 wird bis %2 aufgenommen; die Aufnahme liegt unter Downloads.</translation>
    </message>
    <message>
        <source>%1 will be recorded from %2. Pelicore must be open then.</source>
        <translation>%1 wird ab %2 aufgenommen. Pelicore muss dann geöffnet sein.</translation>
    </message>
    <message>
        <source>Recording %1; it is kept in Downloads.</source>
        <translation>%1 wird aufgenommen; die Aufnahme liegt unter Downloads.</translation>
    </message>
</context>
<context>
    <name>GuideScreen</name>
    <message>
        <source>TV GUIDE</source>
        <translation>TV-PROGRAMM</translation>
    </message>
    <message>
        <source>OK: watch live</source>
        <translation>OK: live ansehen</translation>
    </message>
    <message>
        <source>OK: watch from the archive</source>
        <translation>OK: aus dem Archiv ansehen</translation>
    </message>
    <message>
        <source>OK: remove the reminder</source>
        <translation>OK: Erinnerung entfernen</translation>
    </message>
    <message>
        <source>OK: remind me when it starts</source>
        <translation>OK: beim Beginn erinnern</translation>
    </message>
    <message>
        <source>Home: back to now   ·   Green: categories   ·   Page Up/Down: a screen of channels</source>
        <translation>Pos1: zurück zu jetzt   ·   Grün: Kategorien   ·   Bild auf/ab: eine Seite Sender</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>Wird geladen…</translation>
    </message>
    <message>
        <source>Now: %1</source>
        <translation>Jetzt: %1</translation>
    </message>
    <message>
        <source>Next: %1</source>
        <translation>Danach: %1</translation>
    </message>
    <message>
        <source>R: record</source>
        <translation>R: aufnehmen</translation>
    </message>
    <message>
        <source>R: stop recording</source>
        <translation>R: Aufnahme beenden</translation>
    </message>
    <message>
        <source>Set to record · R: cancel it</source>
        <translation>Zur Aufnahme vorgemerkt · R: nicht aufnehmen</translation>
    </message>
</context>
<context>
    <name>HeroPlay</name>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
</context>
<context>
    <name>Home</name>
    <message>
        <source>%1 min left</source>
        <translation>noch %1 Min.</translation>
    </message>
</context>
<context>
    <name>HomeFeed</name>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>No favourite channels yet</source>
        <translation>Noch keine Lieblingssender</translation>
    </message>
    <message>
        <source>Open Live TV, highlight a channel and press ★ (the red key) to keep it here.</source>
        <translation>Öffnen Sie Live-TV, markieren Sie einen Sender und drücken Sie ★ (die rote Taste), um ihn hier zu behalten.</translation>
    </message>
    <message>
        <source>Go to Live TV</source>
        <translation>Zu Live-TV</translation>
    </message>
    <message>
        <source>LIVE</source>
        <translation>LIVE</translation>
    </message>
    <message>
        <source>Channel %1</source>
        <translation>Sender %1</translation>
    </message>
</context>
<context>
    <name>InProgressSection</name>
    <message>
        <source>In progress</source>
        <translation>Läuft</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausieren</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Fortsetzen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>LiveTvWide</name>
    <message>
        <source>LIVE TV</source>
        <translation>LIVE-TV</translation>
    </message>
    <message>
        <source>Search Live TV…</source>
        <translation>Live-TV durchsuchen…</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>No channels in this category</source>
        <translation>Keine Sender in dieser Kategorie</translation>
    </message>
    <message>
        <source>Choose another category</source>
        <translation>Andere Kategorie wählen</translation>
    </message>
    <message>
        <source>LIVE</source>
        <translation>LIVE</translation>
    </message>
    <message>
        <source>Channel %1</source>
        <translation>Sender %1</translation>
    </message>
    <message>
        <source>★  Added “%1” to Favorites</source>
        <translation>★  „%1“ zu Favoriten hinzugefügt</translation>
    </message>
    <message>
        <source>Removed “%1” from Favorites</source>
        <translation>„%1“ aus Favoriten entfernt</translation>
    </message>
    <message>
        <source>TV guide</source>
        <translation>TV-Programm</translation>
    </message>
</context>
<context>
    <name>LoginController</name>
    <message>
        <source>The service could not be saved. Check that the disk is writable and try again.</source>
        <translation>Der Dienst konnte nicht gespeichert werden. Prüfen Sie, ob der Datenträger beschreibbar ist, und versuchen Sie es erneut.</translation>
    </message>
</context>
<context>
    <name>LoginScreen</name>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>EDIT SERVICE</source>
        <translation>DIENST BEARBEITEN</translation>
    </message>
    <message>
        <source>CONNECT TO YOUR SERVICE</source>
        <translation>MIT IHREM DIENST VERBINDEN</translation>
    </message>
    <message>
        <source>SAVE</source>
        <translation>SPEICHERN</translation>
    </message>
    <message>
        <source>CONNECT</source>
        <translation>VERBINDEN</translation>
    </message>
    <message>
        <source>Choose a playlist file</source>
        <translation>Wiedergabelisten-Datei wählen</translation>
    </message>
    <message>
        <source>Playlists (*.m3u *.m3u8)</source>
        <translation>Wiedergabelisten (*.m3u *.m3u8)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Generate MAC</source>
        <translation>MAC erzeugen</translation>
    </message>
    <message>
        <source>Required</source>
        <translation>Pflichtfeld</translation>
    </message>
</context>
<context>
    <name>PelicoreLogo</name>
    <message>
        <source>Pelicore</source>
        <translation>Pelicore</translation>
    </message>
</context>
<context>
    <name>PhoneShell</name>
    <message>
        <source>Live TV</source>
        <translation>Live-TV</translation>
    </message>
    <message>
        <source>Movies</source>
        <translation>Filme</translation>
    </message>
    <message>
        <source>Series</source>
        <translation>Serien</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
</context>
<context>
    <name>PinDialog</name>
    <message>
        <source>New PIN</source>
        <translation>Neue PIN</translation>
    </message>
    <message>
        <source>Choose a 4-digit PIN.</source>
        <translation>Wählen Sie eine 4-stellige PIN.</translation>
    </message>
    <message>
        <source>Confirm PIN</source>
        <translation>PIN bestätigen</translation>
    </message>
    <message>
        <source>Enter the same PIN again.</source>
        <translation>Geben Sie dieselbe PIN noch einmal ein.</translation>
    </message>
    <message>
        <source>Wrong PIN. Try again.</source>
        <translation>Falsche PIN. Versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>"%1" is locked by parental control.</source>
        <translation>„%1“ ist durch den Jugendschutz gesperrt.</translation>
    </message>
    <message>
        <source>Enter PIN</source>
        <translation>PIN eingeben</translation>
    </message>
</context>
<context>
    <name>PinDialogView</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>Player</name>
    <message>
        <source>Video cannot be played because the libmpv library could not be loaded.</source>
        <translation>Das Video kann nicht abgespielt werden, weil die Bibliothek libmpv nicht geladen werden konnte.</translation>
    </message>
    <message>
        <source>Video cannot be played because the video player could not be started.</source>
        <translation>Das Video kann nicht abgespielt werden, weil der Videoplayer nicht gestartet werden konnte.</translation>
    </message>
    <message>
        <source>This did not start.

No video arrived before the timeout. The line may be in use on another device, or the video server is not responding from this network. Tap Retry.</source>
        <translation>Das ist nicht gestartet.

Bis zur Zeitgrenze kam kein Video an. Der Zugang wird vielleicht auf einem anderen Gerät genutzt, oder der Videoserver antwortet aus diesem Netz nicht. Tippen Sie auf Erneut versuchen.</translation>
    </message>
    <message>
        <source>The video server refused this stream (403).

The link was minted for a different device or has expired. Tap Retry.</source>
        <translation>Der Videoserver hat diesen Stream abgelehnt (403).

Der Link wurde für ein anderes Gerät ausgestellt oder ist abgelaufen. Tippen Sie auf Erneut versuchen.</translation>
    </message>
    <message>
        <source>The video server has no file for this title (404).

That is a gap in the provider catalogue, not a fault here.</source>
        <translation>Der Videoserver hat keine Datei für diesen Titel (404).

Das ist eine Lücke im Katalog des Anbieters, kein Fehler hier.</translation>
    </message>
    <message>
        <source>Couldn't load catch-up. Tap Retry.</source>
        <translation>Zeitversetztes Fernsehen ließ sich nicht laden. Tippen Sie auf Erneut versuchen.</translation>
    </message>
    <message>
        <source>The stream stopped and did not come back.

The video server stopped sending; a fresh link did not help. Tap Retry.</source>
        <translation>Der Stream brach ab und kam nicht zurück.

Der Videoserver sendet nicht mehr; ein neuer Link half nicht. Tippen Sie auf Erneut versuchen.</translation>
    </message>
    <message>
        <source>Could not reach %1.

The portal accepted this title and handed back a valid link, so the subscription is fine — the video server itself is not responding from this network. Live TV uses a different server and may still work.

If the same title plays on another connection, this network is blocking the video server.</source>
        <translation>%1 war nicht erreichbar.

Das Portal hat diesen Titel angenommen und einen gültigen Link geliefert, das Abo ist also in Ordnung — der Videoserver selbst antwortet aus diesem Netz nicht. Live-TV nutzt einen anderen Server und funktioniert vielleicht noch.

Läuft derselbe Titel über eine andere Verbindung, sperrt dieses Netz den Videoserver.</translation>
    </message>
    <message>
        <source>the stream server</source>
        <translation>Der Stream-Server</translation>
    </message>
    <message>
        <source>Recording stopped; it is kept in Downloads</source>
        <translation>Aufnahme beendet; sie liegt in Downloads</translation>
    </message>
    <message>
        <source>The video server is failing (%1).

That is the provider's server, not this device or network. Try again in a little while.</source>
        <translation>Der Videoserver hat Störungen (%1).

Das ist der Server des Anbieters, nicht dieses Gerät oder Netz. Versuchen Sie es in einer Weile erneut.</translation>
    </message>
    <message>
        <source>No channel %1</source>
        <translation>Kein Sender %1</translation>
    </message>
    <message>
        <source>Couldn't switch to %1 — check the connection</source>
        <translation>Wechsel zu %1 fehlgeschlagen — prüfen Sie die Verbindung</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Einpassen</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>Füllen</translation>
    </message>
    <message>
        <source>Stretch</source>
        <translation>Strecken</translation>
    </message>
    <message>
        <source>This stream has no other audio or subtitles</source>
        <translation>Dieser Stream hat keine weiteren Tonspuren oder Untertitel</translation>
    </message>
    <message>
        <source>Track %1</source>
        <translation>Spur %1</translation>
    </message>
    <message>
        <source>Subtitles off</source>
        <translation>Untertitel aus</translation>
    </message>
</context>
<context>
    <name>PlayerController</name>
    <message>
        <source>Now: %1</source>
        <translation>Jetzt: %1</translation>
    </message>
    <message>
        <source>CH %1</source>
        <translation>K %1</translation>
    </message>
</context>
<context>
    <name>PlayerExtraButtons</name>
    <message>
        <source>Audio and subtitles</source>
        <translation>Ton und Untertitel</translation>
    </message>
    <message>
        <source>Picture: %1</source>
        <translation>Bild: %1</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Geschwindigkeit</translation>
    </message>
    <message>
        <source>Stream information</source>
        <translation>Stream-Informationen</translation>
    </message>
</context>
<context>
    <name>PlayerScreen</name>
    <message>
        <source>Catch-up</source>
        <translation>Zeitversetzt</translation>
    </message>
    <message>
        <source>LIVE</source>
        <translation>LIVE</translation>
    </message>
    <message>
        <source>Tap LIVE to jump to the live edge</source>
        <translation>Tippen Sie auf LIVE, um zum Live-Bild zu springen</translation>
    </message>
    <message>
        <source>GO LIVE</source>
        <translation>ZU LIVE</translation>
    </message>
    <message>
        <source>Channel %1</source>
        <translation>Sender %1</translation>
    </message>
    <message>
        <source>Playback failed</source>
        <translation>Wiedergabe fehlgeschlagen</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>TV guide</source>
        <translation>TV-Programm</translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation>Aufnahme beenden</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Aufnehmen</translation>
    </message>
    <message>
        <source>Reconnecting… (attempt %1 of %2)</source>
        <translation>Neu verbinden… (Versuch %1 von %2)</translation>
    </message>
    <message>
        <source>Pause a download</source>
        <translation>Einen Download pausieren</translation>
    </message>
</context>
<context>
    <name>Rail</name>
    <message>
        <source>Favorite Channels</source>
        <translation>Favoriten</translation>
    </message>
    <message>
        <source>Recently watched</source>
        <translation>Zuletzt gesehen</translation>
    </message>
</context>
<context>
    <name>RecordChoice</name>
    <message>
        <source>Until I stop it</source>
        <translation>Bis ich sie beende</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 Min.</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 Stunde</translation>
    </message>
    <message>
        <source>%1 hours</source>
        <translation>%1 Stunden</translation>
    </message>
    <message>
        <source>Record this channel</source>
        <translation>Diesen Sender aufnehmen</translation>
    </message>
</context>
<context>
    <name>ReminderNotice</name>
    <message>
        <source>Reminder</source>
        <translation>Erinnerung</translation>
    </message>
    <message>
        <source>Switch to the channel</source>
        <translation>Zum Sender wechseln</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>ResumeQuestion</name>
    <message>
        <source>You stopped this part way through.</source>
        <translation>Sie haben hier mittendrin aufgehört.</translation>
    </message>
    <message>
        <source>Start over</source>
        <translation>Von vorn beginnen</translation>
    </message>
</context>
<context>
    <name>Search</name>
    <message>
        <source>Channels</source>
        <translation>Sender</translation>
    </message>
    <message>
        <source>Movies</source>
        <translation>Filme</translation>
    </message>
    <message>
        <source>Series</source>
        <translation>Serien</translation>
    </message>
    <message>
        <source>Later today</source>
        <translation>Später heute</translation>
    </message>
    <message>
        <source>Type to search channels, movies and series.</source>
        <translation>Tippen Sie, um Sender, Filme und Serien zu suchen.</translation>
    </message>
    <message>
        <source>Nothing found for “%1”.</source>
        <translation>Nichts gefunden für „%1“.</translation>
    </message>
    <message>
        <source>Reminder set: %1 at %2.</source>
        <translation>Erinnerung gesetzt: %1 um %2.</translation>
    </message>
    <message>
        <source>Reminder removed.</source>
        <translation>Erinnerung entfernt.</translation>
    </message>
</context>
<context>
    <name>SearchScreen</name>
    <message>
        <source>SEARCH</source>
        <translation>SUCHE</translation>
    </message>
    <message>
        <source>Channels, movies, series…</source>
        <translation>Sender, Filme, Serien…</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
</context>
<context>
    <name>Series</name>
    <message>
        <source>Every episode of this season is saved or on its way already.</source>
        <translation>Jede Folge dieser Staffel ist schon gespeichert oder unterwegs.</translation>
    </message>
    <message numerus="yes">
        <source>%n episode(s) downloading in the background; see Downloads.</source>
        <translation>
            <numerusform>%n Folge wird im Hintergrund geladen; siehe Downloads.</numerusform>
            <numerusform>%n Folgen werden im Hintergrund geladen; siehe Downloads.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SeriesDetailScreen</name>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>No episodes found</source>
        <translation>Keine Folgen gefunden</translation>
    </message>
    <message>
        <source>The provider lists this title but has no seasons or episodes under it yet. Try again later.</source>
        <translation>Der Anbieter führt diesen Titel, hat aber noch keine Staffeln oder Folgen dazu. Versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>Nothing here yet</source>
        <translation>Hier ist noch nichts</translation>
    </message>
    <message>
        <source>The provider has no episodes uploaded for this season yet. Pick another season above.</source>
        <translation>Der Anbieter hat für diese Staffel noch keine Folgen hochgeladen. Wählen Sie oben eine andere Staffel.</translation>
    </message>
    <message>
        <source>Season %1</source>
        <translation>Staffel %1</translation>
    </message>
    <message>
        <source>No episodes</source>
        <translation>Keine Folgen</translation>
    </message>
    <message numerus="yes">
        <source>%n episode(s)</source>
        <translation>
            <numerusform>%n Folge</numerusform>
            <numerusform>%n Folgen</numerusform>
        </translation>
    </message>
    <message>
        <source>Season %1 · Episode %2 · %3</source>
        <translation>Staffel %1 · Folge %2 · %3</translation>
    </message>
    <message>
        <source>Season %1 · Episode %2</source>
        <translation>Staffel %1 · Folge %2</translation>
    </message>
    <message>
        <source>Download season</source>
        <translation>Staffel laden</translation>
    </message>
</context>
<context>
    <name>Service</name>
    <message>
        <source>Portal returned no stream URL.</source>
        <translation>Das Portal hat keine Stream-Adresse geliefert.</translation>
    </message>
    <message>
        <source>Provider couldn't start this item (%1). The VOD server may be down — try again later.</source>
        <translation>Der Anbieter konnte diesen Titel nicht starten (%1). Der VOD-Server ist vielleicht ausgefallen — versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>This item has no stream command.</source>
        <translation>Dieser Eintrag hat keinen Stream-Befehl.</translation>
    </message>
    <message>
        <source>Portal not initialised.</source>
        <translation>Portal nicht eingerichtet.</translation>
    </message>
    <message>
        <source>Portal did not respond. Check the URL.</source>
        <translation>Das Portal antwortet nicht. Prüfen Sie die Adresse.</translation>
    </message>
    <message>
        <source>The portal's answer is too large to load.</source>
        <translation>Die Antwort des Portals ist zu groß zum Laden.</translation>
    </message>
    <message>
        <source>Network error: %1</source>
        <translation>Netzwerkfehler: %1</translation>
    </message>
    <message>
        <source>Empty response from portal.</source>
        <translation>Leere Antwort vom Portal.</translation>
    </message>
    <message>
        <source>This MAC is not activated on the portal.
Ask your provider to activate:  %1</source>
        <translation>Diese MAC ist auf dem Portal nicht freigeschaltet.
Bitten Sie Ihren Anbieter, sie freizuschalten:  %1</translation>
    </message>
    <message>
        <source>Portal rejected this MAC (HTTP %1).</source>
        <translation>Das Portal hat diese MAC abgelehnt (HTTP %1).</translation>
    </message>
    <message>
        <source>Portal returned HTTP %1.</source>
        <translation>Das Portal antwortete mit HTTP %1.</translation>
    </message>
    <message>
        <source>Unexpected response from portal.</source>
        <translation>Unerwartete Antwort vom Portal.</translation>
    </message>
    <message>
        <source>Could not reach the portal. Check the URL format.</source>
        <translation>Das Portal ist nicht erreichbar. Prüfen Sie das Format der Adresse.</translation>
    </message>
    <message>
        <source>This MAC is not authorised on the portal.</source>
        <translation>Diese MAC ist auf dem Portal nicht berechtigt.</translation>
    </message>
    <message>
        <source>Portal did not accept this device.</source>
        <translation>Das Portal hat dieses Gerät nicht angenommen.</translation>
    </message>
    <message>
        <source>The MAC address must be six pairs of hex digits, like 00:1A:79:12:34:56.</source>
        <translation>Die MAC-Adresse muss aus sechs Paaren von Hexadezimalziffern bestehen, etwa 00:1A:79:12:34:56.</translation>
    </message>
    <message>
        <source>Server returned HTTP %1.</source>
        <translation>Der Server antwortete mit HTTP %1.</translation>
    </message>
    <message>
        <source>Account is %1.</source>
        <translation>Das Konto ist %1.</translation>
    </message>
    <message>
        <source>This kind of service is not supported by this version of Pelicore.</source>
        <translation>Diese Art von Dienst wird von dieser Version von Pelicore nicht unterstützt.</translation>
    </message>
    <message>
        <source>Server did not respond. Check your connection.</source>
        <translation>Der Server antwortet nicht. Prüfen Sie Ihre Verbindung.</translation>
    </message>
    <message>
        <source>Empty response from server.</source>
        <translation>Leere Antwort vom Server.</translation>
    </message>
    <message>
        <source>Unexpected response from server.</source>
        <translation>Unerwartete Antwort vom Server.</translation>
    </message>
    <message>
        <source>Invalid server response.</source>
        <translation>Ungültige Antwort des Servers.</translation>
    </message>
    <message>
        <source>The server's answer is too large to load.</source>
        <translation>Die Antwort des Servers ist zu groß zum Laden.</translation>
    </message>
    <message>
        <source>Invalid username or password.</source>
        <translation>Benutzername oder Passwort ungültig.</translation>
    </message>
    <message>
        <source>The connection to the server was closed.</source>
        <translation>Die Verbindung zum Server wurde geschlossen.</translation>
    </message>
    <message>
        <source>Not connected to a service. Sign in and try again.</source>
        <translation>Mit keinem Dienst verbunden. Melden Sie sich an und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The portal signed this device out (another device may be using this MAC). Try again in a moment, or stop the other device.</source>
        <translation>Das Portal hat dieses Gerät abgemeldet (vielleicht nutzt ein anderes Gerät diese MAC). Versuchen Sie es gleich noch einmal, oder beenden Sie das andere Gerät.</translation>
    </message>
    <message>
        <source>This address did not return an M3U playlist.</source>
        <translation>Diese Adresse lieferte keine M3U-Wiedergabeliste.</translation>
    </message>
    <message>
        <source>This channel has no recorded programmes.</source>
        <translation>Dieser Sender hat keine aufgezeichneten Sendungen.</translation>
    </message>
    <message>
        <source>The playlist file could not be opened.</source>
        <translation>Die Wiedergabelisten-Datei ließ sich nicht öffnen.</translation>
    </message>
    <message>
        <source>The playlist is too large to open (more than %1 MB).</source>
        <translation>Die Wiedergabeliste ist zu groß zum Öffnen (mehr als %1 MB).</translation>
    </message>
    <message>
        <source>The playlist is damaged and could not be read.</source>
        <translation>Die Wiedergabeliste ist beschädigt und ließ sich nicht lesen.</translation>
    </message>
    <message>
        <source>The playlist is too large to open (more than %1 entries).</source>
        <translation>Die Wiedergabeliste ist zu groß zum Öffnen (mehr als %1 Einträge).</translation>
    </message>
    <message>
        <source>The playlist is too large to open (more than %1 million characters of names and addresses).</source>
        <translation>Die Wiedergabeliste ist zu groß zum Öffnen (mehr als %1 Millionen Zeichen an Namen und Adressen).</translation>
    </message>
    <message>
        <source>Only web addresses (http, https) and local files can be opened.</source>
        <translation>Nur Webadressen (http, https) und lokale Dateien lassen sich öffnen.</translation>
    </message>
    <message>
        <source>The guide file could not be found.</source>
        <translation>Die Programmführer-Datei wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>The playlist file could not be found.</source>
        <translation>Die Wiedergabelisten-Datei wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>The guide could not be saved. Check that the disk is writable.</source>
        <translation>Der Programmführer ließ sich nicht speichern. Prüfen Sie, ob der Datenträger beschreibbar ist.</translation>
    </message>
    <message>
        <source>The playlist could not be saved. Check that the disk is writable.</source>
        <translation>Die Wiedergabeliste ließ sich nicht speichern. Prüfen Sie, ob der Datenträger beschreibbar ist.</translation>
    </message>
    <message>
        <source>The guide is too large to download (more than %1 MB).</source>
        <translation>Der Programmführer ist zu groß zum Laden (mehr als %1 MB).</translation>
    </message>
    <message>
        <source>The playlist is too large to download (more than %1 MB).</source>
        <translation>Die Wiedergabeliste ist zu groß zum Laden (mehr als %1 MB).</translation>
    </message>
    <message>
        <source>The guide address returned HTTP %1.</source>
        <translation>Die Adresse des Programmführers antwortete mit HTTP %1.</translation>
    </message>
    <message>
        <source>The playlist address returned HTTP %1.</source>
        <translation>Die Adresse der Wiedergabeliste antwortete mit HTTP %1.</translation>
    </message>
    <message>
        <source>The guide could not be downloaded. Check the address and your connection.</source>
        <translation>Der Programmführer ließ sich nicht laden. Prüfen Sie die Adresse und Ihre Verbindung.</translation>
    </message>
    <message>
        <source>The playlist could not be downloaded. Check the address and your connection.</source>
        <translation>Die Wiedergabeliste ließ sich nicht laden. Prüfen Sie die Adresse und Ihre Verbindung.</translation>
    </message>
    <message>
        <source>The playlist has no channels or videos.</source>
        <translation>Die Wiedergabeliste enthält keine Sender oder Videos.</translation>
    </message>
    <message>
        <source>The playlist's guide address is not a web address, so it was not opened.</source>
        <translation>Die Programmführer-Adresse der Wiedergabeliste ist keine Webadresse; sie wurde nicht geöffnet.</translation>
    </message>
    <message>
        <source>The guide file could not be opened.</source>
        <translation>Die Programmführer-Datei ließ sich nicht öffnen.</translation>
    </message>
    <message>
        <source>The guide is too large to read (more than %1 MB).</source>
        <translation>Der Programmführer ist zu groß zum Lesen (mehr als %1 MB).</translation>
    </message>
    <message>
        <source>The guide is too large to read (%1).</source>
        <translation>Der Programmführer ist zu groß zum Lesen (%1).</translation>
    </message>
    <message>
        <source>The guide could not be read: %1.</source>
        <translation>Der Programmführer ließ sich nicht lesen: %1.</translation>
    </message>
    <message>
        <source>The guide could not be read.</source>
        <translation>Der Programmführer ließ sich nicht lesen.</translation>
    </message>
    <message>
        <source>more than %1 programmes</source>
        <translation>mehr als %1 Sendungen</translation>
    </message>
    <message>
        <source>a text or tag longer than %1 MB</source>
        <translation>ein Text oder Tag länger als %1 MB</translation>
    </message>
    <message>
        <source>The portal connection was closed.</source>
        <translation>Die Verbindung zum Portal wurde geschlossen.</translation>
    </message>
    <message>
        <source>The portal has no recording of this programme.</source>
        <translation>Das Portal hat keine Aufzeichnung dieser Sendung.</translation>
    </message>
    <message>
        <source>This title won't start — the provider's video server returned nothing for it. Live TV works; try another title or try again later.</source>
        <translation>Dieser Titel startet nicht — der Videoserver des Anbieters lieferte nichts dafür. Live-TV funktioniert; versuchen Sie einen anderen Titel oder später erneut.</translation>
    </message>
    <message>
        <source>This episode won't start — the provider's video server returned nothing for it. Try another episode or try again later.</source>
        <translation>Diese Folge startet nicht — der Videoserver des Anbieters lieferte nichts dafür. Versuchen Sie eine andere Folge oder später erneut.</translation>
    </message>
    <message>
        <source>The portal is busy right now (too many requests). Please wait a minute and press Connect again.</source>
        <translation>Das Portal ist gerade ausgelastet (zu viele Anfragen). Bitte warten Sie eine Minute und drücken Sie erneut Verbinden.</translation>
    </message>
    <message>
        <source>Portal answered: "%1"</source>
        <translation>Portal antwortete: „%1“</translation>
    </message>
</context>
<context>
    <name>ServiceCard</name>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
</context>
<context>
    <name>ServiceKind</name>
    <message>
        <source>M3U playlist</source>
        <translation>M3U-Wiedergabeliste</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>how the service is listed</source>
        <translation>wie der Dienst aufgeführt wird</translation>
    </message>
    <message>
        <source>Playlist address</source>
        <translation>Adresse der Wiedergabeliste</translation>
    </message>
    <message>
        <source>http://… or a file on this computer</source>
        <translation>http://… oder eine Datei auf diesem Computer</translation>
    </message>
    <message>
        <source>Guide address (optional)</source>
        <translation>Adresse des Programmführers (optional)</translation>
    </message>
    <message>
        <source>XMLTV; blank = the one the playlist names</source>
        <translation>XMLTV; leer = der in der Wiedergabeliste genannte</translation>
    </message>
    <message>
        <source>Portal / MAC</source>
        <translation>Portal / MAC</translation>
    </message>
    <message>
        <source>Portal URL</source>
        <translation>Portal-URL</translation>
    </message>
    <message>
        <source>http://host:port/c/</source>
        <translation>http://host:port/c/</translation>
    </message>
    <message>
        <source>MAC Address</source>
        <translation>MAC-Adresse</translation>
    </message>
    <message>
        <source>00:1A:79:xx:xx:xx</source>
        <translation>00:1A:79:xx:xx:xx</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>Seriennummer</translation>
    </message>
    <message>
        <source>blank = derive from MAC</source>
        <translation>leer = aus der MAC ableiten</translation>
    </message>
    <message>
        <source>Device ID</source>
        <translation>Geräte-ID</translation>
    </message>
    <message>
        <source>Device ID 2</source>
        <translation>Geräte-ID 2</translation>
    </message>
    <message>
        <source>blank = derive from serial</source>
        <translation>leer = aus der Seriennummer ableiten</translation>
    </message>
    <message>
        <source>Signature</source>
        <translation>Signatur</translation>
    </message>
    <message>
        <source>usually blank</source>
        <translation>meist leer</translation>
    </message>
    <message>
        <source>Device identity (advanced)</source>
        <translation>Gerätekennung (erweitert)</translation>
    </message>
    <message>
        <source>Hide device identity</source>
        <translation>Gerätekennung ausblenden</translation>
    </message>
    <message>
        <source>Use the MAC your provider bound to your subscription.</source>
        <translation>Verwenden Sie die MAC, die Ihr Anbieter an Ihr Abo gebunden hat.</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>Server URL</source>
        <translation>Server-URL</translation>
    </message>
    <message>
        <source>http://host:port — from your provider</source>
        <translation>http://host:port — von Ihrem Anbieter</translation>
    </message>
    <message>
        <source>from your provider</source>
        <translation>von Ihrem Anbieter</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
</context>
<context>
    <name>ServiceSwitcher</name>
    <message>
        <source>Switch service</source>
        <translation>Dienst wechseln</translation>
    </message>
    <message>
        <source>ACTIVE</source>
        <translation>AKTIV</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>ADD SERVICE</source>
        <translation>DIENST HINZUFÜGEN</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
</context>
<context>
    <name>ServicesScreen</name>
    <message>
        <source>YOUR SERVICES</source>
        <translation>IHRE DIENSTE</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>ADD SERVICE</source>
        <translation>DIENST HINZUFÜGEN</translation>
    </message>
    <message>
        <source>Forget "%1"? You can add it again later.</source>
        <translation>„%1“ vergessen? Sie können ihn später wieder hinzufügen.</translation>
    </message>
</context>
<context>
    <name>SettingRowListModel</name>
    <message>
        <source>Video player</source>
        <translation>Videoplayer</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>Layout</translation>
    </message>
    <message>
        <source>Classic layout</source>
        <translation>Klassisches Layout</translation>
    </message>
    <message>
        <source>Off = Gold: top menu with Live TV / Movies side by side. On = Classic: a home screen of cards, opened one step at a time.</source>
        <translation>Aus = Gold: oberes Menü mit Live-TV / Filme nebeneinander. Ein = Klassisch: ein Startbildschirm mit Karten, Schritt für Schritt geöffnet.</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Live preview (Home &amp; Live TV)</source>
        <translation>Live-Vorschau (Start &amp; Live-TV)</translation>
    </message>
    <message>
        <source>A channel plays behind Home and beside the Live TV list. Turn OFF if movies won't start on a single-connection line.</source>
        <translation>Ein Sender läuft hinter dem Start und neben der Live-TV-Liste. Schalten Sie dies AUS, wenn Filme auf einem Zugang mit nur einer Verbindung nicht starten.</translation>
    </message>
    <message>
        <source>Live TV</source>
        <translation>Live-TV</translation>
    </message>
    <message>
        <source>Channels as a vertical list</source>
        <translation>Sender als senkrechte Liste</translation>
    </message>
    <message>
        <source>Off = a rail of cards along the bottom. On = a list down the side, beside the categories.</source>
        <translation>Aus = eine Kartenleiste am unteren Rand. Ein = eine Liste an der Seite, neben den Kategorien.</translation>
    </message>
    <message>
        <source>Preview in a window</source>
        <translation>Vorschau in einem Fenster</translation>
    </message>
    <message>
        <source>Off = the channel plays full-screen behind. On = it plays in a framed window.</source>
        <translation>Aus = der Sender läuft bildschirmfüllend dahinter. Ein = er läuft in einem gerahmten Fenster.</translation>
    </message>
    <message>
        <source>Parental control</source>
        <translation>Jugendschutz</translation>
    </message>
    <message>
        <source>Lock adult categories</source>
        <translation>Erwachsenen-Kategorien sperren</translation>
    </message>
    <message>
        <source>Adult categories ask for a PIN, and their titles stay out of All, Favorites and search. Default PIN 8746.</source>
        <translation>Erwachsenen-Kategorien fragen nach einer PIN, und ihre Titel erscheinen nicht unter Alle, Favoriten und in der Suche. Standard-PIN 8746.</translation>
    </message>
    <message>
        <source>Change PIN</source>
        <translation>PIN ändern</translation>
    </message>
    <message>
        <source>Enter the current PIN, then the new one twice.</source>
        <translation>Geben Sie die aktuelle PIN ein, dann zweimal die neue.</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Darstellung</translation>
    </message>
    <message>
        <source>High-contrast chips</source>
        <translation>Kontrastreiche Chips</translation>
    </message>
    <message>
        <source>Flat dark chips, white text, inverted highlight. Off = the original neon look.</source>
        <translation>Flache dunkle Chips, weiße Schrift, umgekehrte Hervorhebung. Aus = der ursprüngliche Neon-Look.</translation>
    </message>
    <message>
        <source>Video decoding</source>
        <translation>Videodekodierung</translation>
    </message>
    <message>
        <source>Software video decoding</source>
        <translation>Software-Videodekodierung</translation>
    </message>
    <message>
        <source>Decode on the processor instead of the graphics card. Turn ON if video stays black or streams never start on this PC. Uses more CPU. Applies to the next stream.</source>
        <translation>Auf dem Prozessor statt auf der Grafikkarte dekodieren. Schalten Sie dies EIN, wenn das Bild schwarz bleibt oder Streams auf diesem PC nie starten. Braucht mehr CPU. Gilt ab dem nächsten Stream.</translation>
    </message>
    <message>
        <source>Auto  (recommended)</source>
        <translation>Automatisch  (empfohlen)</translation>
    </message>
    <message>
        <source>Movies use the all-format player; live TV the smooth native player.</source>
        <translation>Filme nutzen den Player für alle Formate, Live-TV den flüssigen eigenen Player.</translation>
    </message>
    <message>
        <source>Native player</source>
        <translation>Eigener Player</translation>
    </message>
    <message>
        <source>Smoothest, no flicker. Some movies (AC3/DTS/MKV) may not play.</source>
        <translation>Am flüssigsten, kein Flackern. Manche Filme (AC3/DTS/MKV) laufen eventuell nicht.</translation>
    </message>
    <message>
        <source>All-format player</source>
        <translation>Player für alle Formate</translation>
    </message>
    <message>
        <source>Plays virtually any movie. May flicker on low-end boxes.</source>
        <translation>Spielt praktisch jeden Film. Kann auf schwachen Geräten flackern.</translation>
    </message>
    <message>
        <source>%1 — OK changes it</source>
        <translation>%1 — OK ändert es</translation>
    </message>
    <message>
        <source>Off — OK changes it</source>
        <translation>Aus — OK ändert es</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Sprachen</translation>
    </message>
    <message>
        <source>Preferred audio language</source>
        <translation>Bevorzugte Audiosprache</translation>
    </message>
    <message>
        <source>Preferred subtitle language</source>
        <translation>Bevorzugte Untertitelsprache</translation>
    </message>
</context>
<context>
    <name>SettingsController</name>
    <message>
        <source>ACCOUNT · %1</source>
        <translation>KONTO · %1</translation>
    </message>
    <message>
        <source>The setting could not be saved. Check that the disk is writable and try again.</source>
        <translation>Die Einstellung konnte nicht gespeichert werden. Prüfen Sie, ob der Datenträger beschreibbar ist, und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Enter the PIN to turn the lock off.</source>
        <translation>Geben Sie die PIN ein, um die Sperre aufzuheben.</translation>
    </message>
    <message>
        <source>Enter PIN</source>
        <translation>PIN eingeben</translation>
    </message>
    <message>
        <source>Enter the PIN you use now.</source>
        <translation>Geben Sie Ihre aktuelle PIN ein.</translation>
    </message>
    <message>
        <source>Current PIN</source>
        <translation>Aktuelle PIN</translation>
    </message>
    <message>
        <source>The two PINs didn't match.</source>
        <translation>Die beiden PINs stimmen nicht überein.</translation>
    </message>
    <message>
        <source>PIN changed.</source>
        <translation>PIN geändert.</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Applies the next time you start a stream.</source>
        <translation>Gilt ab dem nächsten gestarteten Stream.</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
</context>
<context>
    <name>SettingsScreen</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>SIGN OUT</source>
        <translation>ABMELDEN</translation>
    </message>
    <message>
        <source>Pelicore  v%1</source>
        <translation>Pelicore  v%1</translation>
    </message>
</context>
<context>
    <name>ShowcaseHome</name>
    <message>
        <source>Shut down Pelicore?</source>
        <translation>Pelicore beenden?</translation>
    </message>
    <message>
        <source>This will close the app.</source>
        <translation>Damit wird die App geschlossen.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Shut Down</source>
        <translation>Beenden</translation>
    </message>
</context>
<context>
    <name>SortButton</name>
    <message>
        <source>Sort: %1</source>
        <translation>Sortierung: %1</translation>
    </message>
</context>
<context>
    <name>SortMode</name>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Channel number</source>
        <translation>Sendernummer</translation>
    </message>
    <message>
        <source>Name (A–Z)</source>
        <translation>Name (A–Z)</translation>
    </message>
    <message>
        <source>Name (Z–A)</source>
        <translation>Name (Z–A)</translation>
    </message>
    <message>
        <source>Rating (high first)</source>
        <translation>Bewertung (beste zuerst)</translation>
    </message>
    <message>
        <source>Recently added</source>
        <translation>Zuletzt hinzugefügt</translation>
    </message>
    <message>
        <source>Oldest first</source>
        <translation>Älteste zuerst</translation>
    </message>
</context>
<context>
    <name>SortPicker</name>
    <message>
        <source>SORT BY</source>
        <translation>SORTIEREN NACH</translation>
    </message>
</context>
<context>
    <name>SplashScreen</name>
    <message>
        <source>INITIALIZING</source>
        <translation>WIRD GESTARTET</translation>
    </message>
</context>
<context>
    <name>StreamInfoOverlay</name>
    <message>
        <source>Resolution</source>
        <translation>Auflösung</translation>
    </message>
    <message>
        <source>%1×%2 at %3 fps</source>
        <translation>%1×%2 bei %3 fps</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>%1, %2 kbit/s</source>
        <translation>%1, %2 kbit/s</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Ton</translation>
    </message>
    <message>
        <source>Decoding</source>
        <translation>Dekodierung</translation>
    </message>
    <message>
        <source>Graphics card (%1)</source>
        <translation>Grafikkarte (%1)</translation>
    </message>
    <message>
        <source>Processor</source>
        <translation>Prozessor</translation>
    </message>
    <message>
        <source>Dropped frames</source>
        <translation>Verworfene Bilder</translation>
    </message>
    <message>
        <source>Buffer</source>
        <translation>Puffer</translation>
    </message>
    <message>
        <source>%1 s ahead (%2 MiB)</source>
        <translation>%1 s voraus (%2 MiB)</translation>
    </message>
</context>
<context>
    <name>TopBar</name>
    <message>
        <source>Home</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Live TV</source>
        <translation>Live-TV</translation>
    </message>
    <message>
        <source>Movies</source>
        <translation>Filme</translation>
    </message>
    <message>
        <source>Series</source>
        <translation>Serien</translation>
    </message>
</context>
<context>
    <name>TopBarActions</name>
    <message>
        <source>Downloads</source>
        <translation>Downloads</translation>
    </message>
    <message>
        <source>Switch service</source>
        <translation>Dienst wechseln</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Shut down</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>TV guide</source>
        <translation>TV-Programm</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suche</translation>
    </message>
    <message>
        <source>Downloads · %1 in progress</source>
        <translation>Downloads · %1 laufen</translation>
    </message>
</context>
<context>
    <name>TrackPicker</name>
    <message>
        <source>AUDIO AND SUBTITLES</source>
        <translation>TON UND UNTERTITEL</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Ton</translation>
    </message>
    <message>
        <source>Subtitles</source>
        <translation>Untertitel</translation>
    </message>
</context>
<context>
    <name>TvField</name>
    <message>
        <source>Required</source>
        <translation>Pflichtfeld</translation>
    </message>
</context>
<context>
    <name>Watch</name>
    <message>
        <source>This download is no longer saved.</source>
        <translation>Dieser Download ist nicht mehr gespeichert.</translation>
    </message>
    <message>
        <source>This title can no longer be opened.</source>
        <translation>Dieser Titel lässt sich nicht mehr öffnen.</translation>
    </message>
</context>
<context>
    <name>WatchSession</name>
    <message>
        <source>Resume from %1</source>
        <translation>Fortsetzen ab %1</translation>
    </message>
</context>
<context>
    <name>WindowControls</name>
    <message>
        <source>Exit full screen (F11)</source>
        <translation>Vollbild verlassen (F11)</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Restore down</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>Maximieren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>WindowTitleBar</name>
    <message>
        <source>Pelicore</source>
        <translation>Pelicore</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Restore down</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>Maximieren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
</TS>