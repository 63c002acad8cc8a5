#!/usr/bin/env python3
"""Writes the German and Russian texts below into pelicore_de.ts and
pelicore_ru.ts, and the pseudo-translation (every text 40 % longer, accented,
in brackets) into pelicore_pseudo.ts. Run after `update_translations` has
added new sources; a source missing from a table is reported and left
unfinished."""
import os, re, sys
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))

DE = {
"Unlimited": "Unbegrenzt", "Username": "Benutzername", "Expires": "Läuft ab", "Connections": "Verbindungen",
"Trial": "Testzugang", "Yes": "Ja", "No": "Nein", "Formats": "Formate", "Retry": "Erneut versuchen",
"Choose another category": "Andere Kategorie wählen",
"No recorded programmes available": "Keine aufgezeichneten Sendungen verfügbar",
"CH %1": "K %1", "Favorite Channels": "Favoriten", "Live TV": "Live-TV", "Movies": "Filme",
"Series": "Serien", "Downloads": "Downloads", "Back": "Zurück", "Cancel": "Abbrechen", "OK": "OK",
"MAC": "MAC", "Copy MAC address": "MAC-Adresse kopieren", "COPIED": "KOPIERT", "Play": "Abspielen",
"Folder": "Ordner", "Delete": "Löschen", "Show in folder": "Im Ordner zeigen",
"Nothing else runs while a title is downloading  ·  Esc to stop": "Während ein Titel geladen wird, läuft nichts anderes  ·  Esc zum Anhalten",
"ACTIVITY": "AKTIVITÄT", "Stop this download?": "Diesen Download anhalten?",
"The part already saved will be thrown away. You can start it again later.": "Der bereits gespeicherte Teil wird verworfen. Sie können ihn später erneut starten.",
"Keep downloading": "Weiter laden", "Stop": "Anhalten",
"Saved in Downloads (click to download again)": "In Downloads gespeichert (klicken, um erneut zu laden)",
"Download to this PC": "Auf diesen PC laden", "Open folder": "Ordner öffnen",
"Nothing saved yet": "Noch nichts gespeichert",
"In Movies, hover a poster and click its download arrow, right-click it and choose Download, or press D with it selected. In a series, use the arrow beside an episode. Saved titles appear here and play even when the service is slow or down.":
"Zeigen Sie unter Filme auf ein Poster und klicken Sie auf seinen Download-Pfeil, klicken Sie es mit der rechten Maustaste an und wählen Sie Download, oder drücken Sie D, wenn es ausgewählt ist. In einer Serie nutzen Sie den Pfeil neben einer Folge. Gespeicherte Titel erscheinen hier und laufen auch, wenn der Dienst langsam oder nicht erreichbar ist.",
"Files are kept in %1": "Die Dateien liegen in %1", "Delete this download?": "Diesen Download löschen?",
"Keep": "Behalten", "Saved in Downloads": "In Downloads gespeichert", "Remove service?": "Dienst entfernen?",
"Remove": "Entfernen", "No favourite channels yet": "Noch keine Lieblingssender",
"Open Live TV, highlight a channel and press ★ (the red key) to keep it here.": "Öffnen Sie Live-TV, markieren Sie einen Sender und drücken Sie ★ (die rote Taste), um ihn hier zu behalten.",
"Go to Live TV": "Zu Live-TV", "LIVE": "LIVE", "Channel %1": "Sender %1", "LIVE TV": "LIVE-TV",
"Search Live TV…": "Live-TV durchsuchen…", "No channels in this category": "Keine Sender in dieser Kategorie",
"EDIT SERVICE": "DIENST BEARBEITEN", "CONNECT TO YOUR SERVICE": "MIT IHREM DIENST VERBINDEN", "SAVE": "SPEICHERN",
"CONNECT": "VERBINDEN", "Choose a playlist file": "Wiedergabelisten-Datei wählen",
"Playlists (*.m3u *.m3u8)": "Wiedergabelisten (*.m3u *.m3u8)", "All files (*)": "Alle Dateien (*)",
"Generate MAC": "MAC erzeugen", "Required": "Pflichtfeld", "Pelicore": "Pelicore", "Settings": "Einstellungen",
"Catch-up": "Zeitversetzt", "Tap LIVE to jump to the live edge": "Tippen Sie auf LIVE, um zum Live-Bild zu springen",
"GO LIVE": "ZU LIVE", "Playback failed": "Wiedergabe fehlgeschlagen", "Unknown error": "Unbekannter Fehler",
"No episodes found": "Keine Folgen gefunden",
"The provider lists this title but has no seasons or episodes under it yet. Try again later.": "Der Anbieter führt diesen Titel, hat aber noch keine Staffeln oder Folgen dazu. Versuchen Sie es später erneut.",
"Nothing here yet": "Hier ist noch nichts",
"The provider has no episodes uploaded for this season yet. Pick another season above.": "Der Anbieter hat für diese Staffel noch keine Folgen hochgeladen. Wählen Sie oben eine andere Staffel.",
"Edit": "Bearbeiten", "Switch service": "Dienst wechseln", "ACTIVE": "AKTIV", "ADD SERVICE": "DIENST HINZUFÜGEN",
"YOUR SERVICES": "IHRE DIENSTE", "Video player": "Videoplayer", "Layout": "Layout", "Classic layout": "Klassisches Layout",
"Off = Gold: top menu with Live TV / Movies side by side. On = Classic: a home screen of cards, opened one step at a time.":
"Aus = Gold: oberes Menü mit Live-TV / Filme nebeneinander. Ein = Klassisch: ein Startbildschirm mit Karten, Schritt für Schritt geöffnet.",
"Preview": "Vorschau", "Live preview (Home & Live TV)": "Live-Vorschau (Start & Live-TV)",
"A channel plays behind Home and beside the Live TV list. Turn OFF if movies won't start on a single-connection line.":
"Ein Sender läuft hinter dem Start und neben der Live-TV-Liste. Schalten Sie dies AUS, wenn Filme auf einem Zugang mit nur einer Verbindung nicht starten.",
"Channels as a vertical list": "Sender als senkrechte Liste",
"Off = a rail of cards along the bottom. On = a list down the side, beside the categories.": "Aus = eine Kartenleiste am unteren Rand. Ein = eine Liste an der Seite, neben den Kategorien.",
"Preview in a window": "Vorschau in einem Fenster",
"Off = the channel plays full-screen behind. On = it plays in a framed window.": "Aus = der Sender läuft bildschirmfüllend dahinter. Ein = er läuft in einem gerahmten Fenster.",
"Parental control": "Jugendschutz", "Lock adult categories": "Erwachsenen-Kategorien sperren",
"Adult categories ask for a PIN, and their titles stay out of All, Favorites and search. Default PIN 8746.":
"Erwachsenen-Kategorien fragen nach einer PIN, und ihre Titel erscheinen nicht unter Alle, Favoriten und in der Suche. Standard-PIN 8746.",
"Change PIN": "PIN ändern", "Enter the current PIN, then the new one twice.": "Geben Sie die aktuelle PIN ein, dann zweimal die neue.",
"Appearance": "Darstellung", "High-contrast chips": "Kontrastreiche Chips",
"Flat dark chips, white text, inverted highlight. Off = the original neon look.": "Flache dunkle Chips, weiße Schrift, umgekehrte Hervorhebung. Aus = der ursprüngliche Neon-Look.",
"Video decoding": "Videodekodierung", "Software video decoding": "Software-Videodekodierung",
"Decode on the processor instead of the graphics card. Turn ON if video stays black or streams never start on this PC. Uses more CPU. Applies to the next stream.":
"Auf dem Prozessor statt auf der Grafikkarte dekodieren. Schalten Sie dies EIN, wenn das Bild schwarz bleibt oder Streams auf diesem PC nie starten. Braucht mehr CPU. Gilt ab dem nächsten Stream.",
"Auto  (recommended)": "Automatisch  (empfohlen)",
"Movies use the all-format player; live TV the smooth native player.": "Filme nutzen den Player für alle Formate, Live-TV den flüssigen eigenen Player.",
"Native player": "Eigener Player", "Smoothest, no flicker. Some movies (AC3/DTS/MKV) may not play.": "Am flüssigsten, kein Flackern. Manche Filme (AC3/DTS/MKV) laufen eventuell nicht.",
"All-format player": "Player für alle Formate", "Plays virtually any movie. May flicker on low-end boxes.": "Spielt praktisch jeden Film. Kann auf schwachen Geräten flackern.",
"ACCOUNT · %1": "KONTO · %1",
"The setting could not be saved. Check that the disk is writable and try again.": "Die Einstellung konnte nicht gespeichert werden. Prüfen Sie, ob der Datenträger beschreibbar ist, und versuchen Sie es erneut.",
"Enter the PIN to turn the lock off.": "Geben Sie die PIN ein, um die Sperre aufzuheben.", "Enter PIN": "PIN eingeben",
"Enter the PIN you use now.": "Geben Sie Ihre aktuelle PIN ein.", "Current PIN": "Aktuelle PIN",
"The two PINs didn't match.": "Die beiden PINs stimmen nicht überein.", "PIN changed.": "PIN geändert.",
"Applies the next time you start a stream.": "Gilt ab dem nächsten gestarteten Stream.", "Done": "Fertig",
"SIGN OUT": "ABMELDEN", "Pelicore  v%1": "Pelicore  v%1", "Shut down Pelicore?": "Pelicore beenden?",
"This will close the app.": "Damit wird die App geschlossen.", "Shut Down": "Beenden", "Sort: %1": "Sortierung: %1",
"SORT BY": "SORTIEREN NACH", "INITIALIZING": "WIRD GESTARTET", "Home": "Start", "Shut down": "Beenden",
"Exit full screen (F11)": "Vollbild verlassen (F11)", "Minimize": "Minimieren", "Restore down": "Verkleinern",
"Maximize": "Maximieren", "Close": "Schließen",
"Removed “%1” from Favorites": "„%1“ aus den Favoriten entfernt", "★  Added “%1” to Favorites": "★  „%1“ zu den Favoriten hinzugefügt",
"Download again": "Erneut laden", "Download": "Herunterladen", "Remove from Favorites": "Aus Favoriten entfernen",
"Add to Favorites": "Zu Favoriten hinzufügen", "All Channels": "Alle Sender", "All Movies": "Alle Filme", "All Series": "Alle Serien",
"★ Favorites": "★ Favoriten", "Now: %1": "Jetzt: %1", "M3U playlist": "M3U-Wiedergabeliste", "Name": "Name",
"how the service is listed": "wie der Dienst aufgeführt wird", "Playlist address": "Adresse der Wiedergabeliste",
"http://… or a file on this computer": "http://… oder eine Datei auf diesem Computer", "Guide address (optional)": "Adresse des Programmführers (optional)",
"XMLTV; blank = the one the playlist names": "XMLTV; leer = der in der Wiedergabeliste genannte", "Portal / MAC": "Portal / MAC",
"Portal URL": "Portal-URL", "http://host:port/c/": "http://host:port/c/", "MAC Address": "MAC-Adresse", "00:1A:79:xx:xx:xx": "00:1A:79:xx:xx:xx",
"Serial Number": "Seriennummer", "blank = derive from MAC": "leer = aus der MAC ableiten", "Device ID": "Geräte-ID", "Device ID 2": "Geräte-ID 2",
"blank = derive from serial": "leer = aus der Seriennummer ableiten", "Signature": "Signatur", "usually blank": "meist leer",
"Device identity (advanced)": "Gerätekennung (erweitert)", "Hide device identity": "Gerätekennung ausblenden",
"Use the MAC your provider bound to your subscription.": "Verwenden Sie die MAC, die Ihr Anbieter an Ihr Abo gebunden hat.",
"Server URL": "Server-URL", "http://host:port — from your provider": "http://host:port — von Ihrem Anbieter", "from your provider": "von Ihrem Anbieter",
"Password": "Passwort", "Default": "Standard", "Channel number": "Sendernummer", "Name (A–Z)": "Name (A–Z)", "Name (Z–A)": "Name (Z–A)",
"Rating (high first)": "Bewertung (beste zuerst)", "Recently added": "Zuletzt hinzugefügt", "Oldest first": "Älteste zuerst",
"Nothing matches %1": "Nichts passt zu %1", "Nothing in this category": "Nichts in dieser Kategorie",
"Something went wrong. Try again.": "Etwas ist schiefgegangen. Versuchen Sie es erneut.",
"The service could not be saved. Check that the disk is writable and try again.": "Der Dienst konnte nicht gespeichert werden. Prüfen Sie, ob der Datenträger beschreibbar ist, und versuchen Sie es erneut.",
"New PIN": "Neue PIN", "Choose a 4-digit PIN.": "Wählen Sie eine 4-stellige PIN.", "Confirm PIN": "PIN bestätigen",
"Enter the same PIN again.": "Geben Sie dieselbe PIN noch einmal ein.", "Wrong PIN. Try again.": "Falsche PIN. Versuchen Sie es erneut.",
"Portal returned no stream URL.": "Das Portal hat keine Stream-Adresse geliefert.",
"Provider couldn't start this item (%1). The VOD server may be down — try again later.": "Der Anbieter konnte diesen Titel nicht starten (%1). Der VOD-Server ist vielleicht ausgefallen — versuchen Sie es später erneut.",
"This item has no stream command.": "Dieser Eintrag hat keinen Stream-Befehl.", "Portal not initialised.": "Portal nicht initialisiert.",
"Portal did not respond. Check the URL.": "Das Portal antwortet nicht. Prüfen Sie die Adresse.",
"The portal's answer is too large to load.": "Die Antwort des Portals ist zu groß zum Laden.", "Network error: %1": "Netzwerkfehler: %1",
"Empty response from portal.": "Leere Antwort vom Portal.",
"This MAC is not activated on the portal.\nAsk your provider to activate:  %1": "Diese MAC ist auf dem Portal nicht freigeschaltet.\nBitten Sie Ihren Anbieter, sie freizuschalten:  %1",
"Portal rejected this MAC (HTTP %1).": "Das Portal hat diese MAC abgelehnt (HTTP %1).", "Portal returned HTTP %1.": "Das Portal antwortete mit HTTP %1.",
"Unexpected response from portal.": "Unerwartete Antwort vom Portal.",
"Could not reach the portal. Check the URL format.": "Das Portal ist nicht erreichbar. Prüfen Sie das Format der Adresse.",
"This MAC is not authorised on the portal.": "Diese MAC ist auf dem Portal nicht berechtigt.", "Portal did not accept this device.": "Das Portal hat dieses Gerät nicht angenommen.",
"The MAC address must be six pairs of hex digits, like 00:1A:79:12:34:56.": "Die MAC-Adresse muss aus sechs Paaren von Hexadezimalziffern bestehen, etwa 00:1A:79:12:34:56.",
"Server returned HTTP %1.": "Der Server antwortete mit HTTP %1.", "Account is %1.": "Das Konto ist %1.",
# Program texts shown by C++ code.
"Ch %1": "K %1", "%1 %2 so far": "%1 %2 bisher", "%1 %2": "%1 %2", "%1 of %2 %3": "%1 von %2 %3",
"sorted by %1": "sortiert: %1", "matching %1": "passend zu %1", "loading more…": "lädt weitere…",
"keep going for more": "weiterblättern für mehr", "%n match(es)": ["%n Treffer", "%n Treffer"],
"%1 of %2 %3 · keep going for more, or search": "%1 von %2 %3 · weiterblättern für mehr, oder suchen",
"CATCH-UP · %1": "ZEITVERSETZT · %1", "Unnamed channel": "Sender ohne Namen", "Channel %1": "Sender %1",
"Video cannot be played because the libmpv library could not be loaded.": "Das Video kann nicht abgespielt werden, weil die Bibliothek libmpv nicht geladen werden konnte.",
"Video cannot be played because the video player could not be started.": "Das Video kann nicht abgespielt werden, weil der Videoplayer nicht gestartet werden konnte.",
"Season %1": "Staffel %1", "No episodes": "Keine Folgen", "%n episode(s)": ["%n Folge", "%n Folgen"],
"Season %1 · Episode %2 · %3": "Staffel %1 · Folge %2 · %3", "Season %1 · Episode %2": "Staffel %1 · Folge %2",
"This kind of service is not supported by this version of Pelicore.": "Diese Art von Dienst wird von dieser Version von Pelicore nicht unterstützt.",
"Server did not respond. Check your connection.": "Der Server antwortet nicht. Prüfen Sie Ihre Verbindung.",
"Empty response from server.": "Leere Antwort vom Server.", "Unexpected response from server.": "Unerwartete Antwort vom Server.",
"Invalid server response.": "Ungültige Antwort des Servers.", "The server's answer is too large to load.": "Die Antwort des Servers ist zu groß zum Laden.",
"Invalid username or password.": "Benutzername oder Passwort ungültig.", "The connection to the server was closed.": "Die Verbindung zum Server wurde geschlossen.",
"Not connected to a service. Sign in and try again.": "Mit keinem Dienst verbunden. Melden Sie sich an und versuchen Sie es erneut.",
'Forget "%1"? You can add it again later.': "„%1“ vergessen? Sie können ihn später wieder hinzufügen.",
"★  Added “%1” to Favorites": "★  „%1“ zu Favoriten hinzugefügt", "Search %1…": "%1 durchsuchen…", "Enter PIN": "PIN eingeben", '"%1" is locked by parental control.': "„%1“ ist durch den Jugendschutz gesperrt.", "Removed “%1” from Favorites": "„%1“ aus Favoriten entfernt",
}

RU = {
"Unlimited": "Без ограничений", "Username": "Имя пользователя", "Expires": "Действует до", "Connections": "Подключения",
"Trial": "Пробный доступ", "Yes": "Да", "No": "Нет", "Formats": "Форматы", "Retry": "Повторить",
"Choose another category": "Выберите другую категорию",
"No recorded programmes available": "Записанных передач нет",
"CH %1": "К %1", "Favorite Channels": "Избранное", "Live TV": "ТВ-каналы", "Movies": "Фильмы",
"Series": "Сериалы", "Downloads": "Загрузки", "Back": "Назад", "Cancel": "Отмена", "OK": "ОК",
"MAC": "MAC", "Copy MAC address": "Копировать MAC-адрес", "COPIED": "СКОПИРОВАНО", "Play": "Смотреть",
"Folder": "Папка", "Delete": "Удалить", "Show in folder": "Показать в папке",
"Nothing else runs while a title is downloading  ·  Esc to stop": "Пока идёт загрузка, остальное недоступно  ·  Esc — остановить",
"ACTIVITY": "ХОД ЗАГРУЗКИ", "Stop this download?": "Остановить загрузку?",
"The part already saved will be thrown away. You can start it again later.": "Уже сохранённая часть будет удалена. Загрузку можно начать заново позже.",
"Keep downloading": "Продолжить", "Stop": "Остановить",
"Saved in Downloads (click to download again)": "Сохранено в загрузках (нажмите, чтобы загрузить снова)",
"Download to this PC": "Скачать на этот компьютер", "Open folder": "Открыть папку",
"Nothing saved yet": "Пока ничего не сохранено",
"In Movies, hover a poster and click its download arrow, right-click it and choose Download, or press D with it selected. In a series, use the arrow beside an episode. Saved titles appear here and play even when the service is slow or down.":
"В разделе «Фильмы» наведите указатель на постер и нажмите стрелку загрузки, либо щёлкните правой кнопкой и выберите «Скачать», либо нажмите D на выбранном постере. В сериале нажмите стрелку рядом с серией. Сохранённое появляется здесь и воспроизводится, даже когда сервис медленный или недоступен.",
"Files are kept in %1": "Файлы хранятся в %1", "Delete this download?": "Удалить эту загрузку?",
"Keep": "Оставить", "Saved in Downloads": "Сохранено в загрузках", "Remove service?": "Удалить сервис?",
"Remove": "Удалить", "No favourite channels yet": "Избранных каналов пока нет",
"Open Live TV, highlight a channel and press ★ (the red key) to keep it here.": "Откройте «ТВ-каналы», выделите канал и нажмите ★ (красная кнопка), чтобы он появился здесь.",
"Go to Live TV": "К ТВ-каналам", "LIVE": "ЭФИР", "Channel %1": "Канал %1", "LIVE TV": "ТВ-КАНАЛЫ",
"Search Live TV…": "Поиск каналов…", "No channels in this category": "В этой категории нет каналов",
"EDIT SERVICE": "ИЗМЕНИТЬ СЕРВИС", "CONNECT TO YOUR SERVICE": "ПОДКЛЮЧИТЕСЬ К СВОЕМУ СЕРВИСУ", "SAVE": "СОХРАНИТЬ",
"CONNECT": "ПОДКЛЮЧИТЬ", "Choose a playlist file": "Выбрать файл плейлиста",
"Playlists (*.m3u *.m3u8)": "Плейлисты (*.m3u *.m3u8)", "All files (*)": "Все файлы (*)",
"Generate MAC": "Создать MAC", "Required": "Обязательно", "Pelicore": "Pelicore", "Settings": "Настройки",
"Catch-up": "Архив", "Tap LIVE to jump to the live edge": "Нажмите «ЭФИР», чтобы вернуться в прямой эфир",
"GO LIVE": "В ЭФИР", "Playback failed": "Не удалось воспроизвести", "Unknown error": "Неизвестная ошибка",
"No episodes found": "Серии не найдены",
"The provider lists this title but has no seasons or episodes under it yet. Try again later.": "Провайдер указывает этот сериал, но сезонов и серий в нём пока нет. Попробуйте позже.",
"Nothing here yet": "Здесь пока пусто",
"The provider has no episodes uploaded for this season yet. Pick another season above.": "Провайдер ещё не загрузил серии этого сезона. Выберите другой сезон выше.",
"Edit": "Изменить", "Switch service": "Сменить сервис", "ACTIVE": "АКТИВЕН", "ADD SERVICE": "ДОБАВИТЬ СЕРВИС",
"YOUR SERVICES": "ВАШИ СЕРВИСЫ", "Video player": "Видеоплеер", "Layout": "Вид", "Classic layout": "Классический вид",
"Off = Gold: top menu with Live TV / Movies side by side. On = Classic: a home screen of cards, opened one step at a time.":
"Выкл. = «Золото»: верхнее меню, «ТВ-каналы» и «Фильмы» рядом. Вкл. = «Классика»: главный экран из карточек, открываемых по шагам.",
"Preview": "Предпросмотр", "Live preview (Home & Live TV)": "Предпросмотр (главная и ТВ-каналы)",
"A channel plays behind Home and beside the Live TV list. Turn OFF if movies won't start on a single-connection line.":
"Канал идёт за главным экраном и рядом со списком каналов. Выключите, если фильмы не запускаются при подписке на одно подключение.",
"Channels as a vertical list": "Каналы вертикальным списком",
"Off = a rail of cards along the bottom. On = a list down the side, beside the categories.": "Выкл. = лента карточек внизу. Вкл. = список сбоку, рядом с категориями.",
"Preview in a window": "Предпросмотр в окне",
"Off = the channel plays full-screen behind. On = it plays in a framed window.": "Выкл. = канал идёт на весь экран позади. Вкл. = канал идёт в рамке.",
"Parental control": "Родительский контроль", "Lock adult categories": "Блокировать взрослые категории",
"Adult categories ask for a PIN, and their titles stay out of All, Favorites and search. Default PIN 8746.":
"Взрослые категории запрашивают PIN, их содержимое не показывается во «Всё», в избранном и в поиске. PIN по умолчанию 8746.",
"Change PIN": "Сменить PIN", "Enter the current PIN, then the new one twice.": "Введите текущий PIN, затем дважды новый.",
"Appearance": "Оформление", "High-contrast chips": "Контрастные метки",
"Flat dark chips, white text, inverted highlight. Off = the original neon look.": "Плоские тёмные метки, белый текст, инверсная подсветка. Выкл. = исходный неоновый стиль.",
"Video decoding": "Декодирование видео", "Software video decoding": "Программное декодирование",
"Decode on the processor instead of the graphics card. Turn ON if video stays black or streams never start on this PC. Uses more CPU. Applies to the next stream.":
"Декодировать на процессоре, а не на видеокарте. Включите, если изображение остаётся чёрным или потоки на этом компьютере не запускаются. Нагружает процессор. Действует со следующего потока.",
"Auto  (recommended)": "Авто  (рекомендуется)",
"Movies use the all-format player; live TV the smooth native player.": "Фильмы — универсальный плеер, ТВ-каналы — плавный встроенный плеер.",
"Native player": "Встроенный плеер", "Smoothest, no flicker. Some movies (AC3/DTS/MKV) may not play.": "Самый плавный, без мерцания. Некоторые фильмы (AC3/DTS/MKV) могут не воспроизводиться.",
"All-format player": "Универсальный плеер", "Plays virtually any movie. May flicker on low-end boxes.": "Воспроизводит практически любой фильм. На слабых приставках возможно мерцание.",
"ACCOUNT · %1": "АККАУНТ · %1",
"The setting could not be saved. Check that the disk is writable and try again.": "Не удалось сохранить настройку. Проверьте, доступен ли диск для записи, и попробуйте снова.",
"Enter the PIN to turn the lock off.": "Введите PIN, чтобы снять блокировку.", "Enter PIN": "Введите PIN",
"Enter the PIN you use now.": "Введите текущий PIN.", "Current PIN": "Текущий PIN",
"The two PINs didn't match.": "PIN-коды не совпадают.", "PIN changed.": "PIN изменён.",
"Applies the next time you start a stream.": "Действует при следующем запуске потока.", "Done": "Готово",
"SIGN OUT": "ВЫЙТИ", "Pelicore  v%1": "Pelicore  v%1", "Shut down Pelicore?": "Закрыть Pelicore?",
"This will close the app.": "Приложение будет закрыто.", "Shut Down": "Закрыть", "Sort: %1": "Сортировка: %1",
"SORT BY": "СОРТИРОВКА", "INITIALIZING": "ЗАПУСК", "Home": "Главная", "Shut down": "Выключить",
"Exit full screen (F11)": "Выйти из полноэкранного режима (F11)", "Minimize": "Свернуть", "Restore down": "Восстановить",
"Maximize": "Развернуть", "Close": "Закрыть",
"Removed “%1” from Favorites": "«%1» удалён из избранного", "★  Added “%1” to Favorites": "★  «%1» добавлен в избранное", "Search %1…": "Поиск: %1…", "Enter PIN": "Введите PIN", '"%1" is locked by parental control.': "«%1» заблокирована родительским контролем.",
"Download again": "Скачать снова", "Download": "Скачать", "Remove from Favorites": "Убрать из избранного",
"Add to Favorites": "В избранное", "All Channels": "Все каналы", "All Movies": "Все фильмы", "All Series": "Все сериалы",
"★ Favorites": "★ Избранное", "Now: %1": "Сейчас: %1", "M3U playlist": "Плейлист M3U", "Name": "Название",
"how the service is listed": "как показывать сервис в списке", "Playlist address": "Адрес плейлиста",
"http://… or a file on this computer": "http://… или файл на этом компьютере", "Guide address (optional)": "Адрес телепрограммы (необязательно)",
"XMLTV; blank = the one the playlist names": "XMLTV; пусто = указанный в плейлисте", "Portal / MAC": "Портал / MAC",
"Portal URL": "Адрес портала", "http://host:port/c/": "http://host:port/c/", "MAC Address": "MAC-адрес", "00:1A:79:xx:xx:xx": "00:1A:79:xx:xx:xx",
"Serial Number": "Серийный номер", "blank = derive from MAC": "пусто = вычислить из MAC", "Device ID": "ID устройства", "Device ID 2": "ID устройства 2",
"blank = derive from serial": "пусто = вычислить из серийного номера", "Signature": "Подпись", "usually blank": "обычно пусто",
"Device identity (advanced)": "Данные устройства (дополнительно)", "Hide device identity": "Скрыть данные устройства",
"Use the MAC your provider bound to your subscription.": "Укажите MAC, к которому провайдер привязал вашу подписку.",
"Server URL": "Адрес сервера", "http://host:port — from your provider": "http://host:port — от вашего провайдера", "from your provider": "от вашего провайдера",
"Password": "Пароль", "Default": "По умолчанию", "Channel number": "Номер канала", "Name (A–Z)": "Название (А–Я)", "Name (Z–A)": "Название (Я–А)",
"Rating (high first)": "Рейтинг (сначала высокий)", "Recently added": "Недавно добавленные", "Oldest first": "Сначала старые",
"Nothing matches %1": "Ничего не найдено по запросу %1", "Nothing in this category": "В этой категории ничего нет",
"Something went wrong. Try again.": "Что-то пошло не так. Попробуйте ещё раз.",
"The service could not be saved. Check that the disk is writable and try again.": "Не удалось сохранить сервис. Проверьте, доступен ли диск для записи, и попробуйте снова.",
"New PIN": "Новый PIN", "Choose a 4-digit PIN.": "Придумайте PIN из 4 цифр.", "Confirm PIN": "Подтвердите PIN",
"Enter the same PIN again.": "Введите тот же PIN ещё раз.", "Wrong PIN. Try again.": "Неверный PIN. Попробуйте ещё раз.",
"Portal returned no stream URL.": "Портал не вернул адрес потока.",
"Provider couldn't start this item (%1). The VOD server may be down — try again later.": "Провайдер не смог запустить это видео (%1). Возможно, сервер VOD недоступен — попробуйте позже.",
"This item has no stream command.": "У этого элемента нет команды потока.", "Portal not initialised.": "Портал не инициализирован.",
"Portal did not respond. Check the URL.": "Портал не отвечает. Проверьте адрес.",
"The portal's answer is too large to load.": "Ответ портала слишком велик для загрузки.", "Network error: %1": "Ошибка сети: %1",
"Empty response from portal.": "Пустой ответ портала.",
"This MAC is not activated on the portal.\nAsk your provider to activate:  %1": "Этот MAC не активирован на портале.\nПопросите провайдера активировать:  %1",
"Portal rejected this MAC (HTTP %1).": "Портал отклонил этот MAC (HTTP %1).", "Portal returned HTTP %1.": "Портал ответил HTTP %1.",
"Unexpected response from portal.": "Неожиданный ответ портала.",
"Could not reach the portal. Check the URL format.": "Не удалось связаться с порталом. Проверьте формат адреса.",
"This MAC is not authorised on the portal.": "Этот MAC не авторизован на портале.", "Portal did not accept this device.": "Портал не принял это устройство.",
"The MAC address must be six pairs of hex digits, like 00:1A:79:12:34:56.": "MAC-адрес должен состоять из шести пар шестнадцатеричных цифр, например 00:1A:79:12:34:56.",
"Server returned HTTP %1.": "Сервер ответил HTTP %1.", "Account is %1.": "Статус аккаунта: %1.",
# Program texts shown by C++ code.
"Ch %1": "К %1", "%1 %2 so far": "%1 %2 пока", "%1 %2": "%1 %2", "%1 of %2 %3": "%1 из %2 %3",
"sorted by %1": "сортировка: %1", "matching %1": "по запросу %1", "loading more…": "загрузка…",
"keep going for more": "листайте дальше", "%n match(es)": ["%n совпадение", "%n совпадения", "%n совпадений"],
"%1 of %2 %3 · keep going for more, or search": "%1 из %2 %3 · листайте дальше или воспользуйтесь поиском",
"CATCH-UP · %1": "АРХИВ · %1", "Unnamed channel": "Канал без названия", "Channel %1": "Канал %1",
"Video cannot be played because the libmpv library could not be loaded.": "Видео не воспроизводится: не удалось загрузить библиотеку libmpv.",
"Video cannot be played because the video player could not be started.": "Видео не воспроизводится: не удалось запустить видеоплеер.",
"Season %1": "Сезон %1", "No episodes": "Нет серий", "%n episode(s)": ["%n серия", "%n серии", "%n серий"],
"Season %1 · Episode %2 · %3": "Сезон %1 · Серия %2 · %3", "Season %1 · Episode %2": "Сезон %1 · Серия %2",
"This kind of service is not supported by this version of Pelicore.": "Этот вид сервиса не поддерживается этой версией Pelicore.",
"Server did not respond. Check your connection.": "Сервер не отвечает. Проверьте подключение.",
"Empty response from server.": "Пустой ответ сервера.", "Unexpected response from server.": "Неожиданный ответ сервера.",
"Invalid server response.": "Неверный ответ сервера.", "The server's answer is too large to load.": "Ответ сервера слишком велик для загрузки.",
"Invalid username or password.": "Неверное имя пользователя или пароль.", "The connection to the server was closed.": "Соединение с сервером закрыто.",
"Not connected to a service. Sign in and try again.": "Нет подключения к сервису. Войдите и попробуйте снова.",
'Forget "%1"? You can add it again later.': "Забыть «%1»? Его можно добавить снова позже.",
"★  Added “%1” to Favorites": "★  «%1» добавлен в избранное", "Search %1…": "Поиск: %1…", "Enter PIN": "Введите PIN", '"%1" is locked by parental control.': "«%1» заблокирована родительским контролем.", "Removed “%1” from Favorites": "«%1» удалён из избранного",
}

# Texts of the guide, search, downloads in progress, recording, reconnecting and closing.
DE.update({
"Close Pelicore?": "Pelicore schließen?", "Keep open": "Geöffnet lassen", "Save to Downloads": "In Downloads speichern",
"Keep downloading in the background to go on watching and browsing  ·  Esc to stop": "Im Hintergrund weiterladen, um weiter zu schauen und zu stöbern  ·  Esc zum Anhalten",
"TV GUIDE": "TV-PROGRAMM", "TV guide": "TV-Programm", "OK: watch live": "OK: live ansehen",
"OK: watch from the archive": "OK: aus dem Archiv ansehen", "OK: remove the reminder": "OK: Erinnerung entfernen",
"OK: remind me when it starts": "OK: beim Beginn erinnern",
"Home: back to now   ·   Green: categories   ·   Page Up/Down: a screen of channels": "Pos1: zurück zu jetzt   ·   Grün: Kategorien   ·   Bild auf/ab: eine Seite Sender",
"Loading…": "Wird geladen…", "Next: %1": "Danach: %1", "In progress": "Läuft", "Pause": "Pausieren", "Resume": "Fortsetzen",
"Stop recording": "Aufnahme beenden", "Record": "Aufnehmen", "Reconnecting… (attempt %1 of %2)": "Neu verbinden… (Versuch %1 von %2)",
"Pause a download": "Einen Download pausieren", "Until I stop it": "Bis ich sie beende", "%1 min": "%1 Min.",
"1 hour": "1 Stunde", "%1 hours": "%1 Stunden", "Record this channel": "Diesen Sender aufnehmen", "Reminder": "Erinnerung",
"Switch to the channel": "Zum Sender wechseln", "Dismiss": "Schließen", "SEARCH": "SUCHE", "Search": "Suche",
"Channels, movies, series…": "Sender, Filme, Serien…", "Download season": "Staffel laden",
"The portal signed this device out (another device may be using this MAC). Try again in a moment, or stop the other device.": "Das Portal hat dieses Gerät abgemeldet (vielleicht nutzt ein anderes Gerät diese MAC). Versuchen Sie es gleich noch einmal, oder beenden Sie das andere Gerät.",
"Downloads · %1 in progress": "Downloads · %1 laufen",
})
RU.update({
"Close Pelicore?": "Закрыть Pelicore?", "Keep open": "Не закрывать", "Save to Downloads": "Сохранить в загрузки",
"Keep downloading in the background to go on watching and browsing  ·  Esc to stop": "Загружать в фоне, чтобы смотреть и листать дальше  ·  Esc — остановить",
"TV GUIDE": "ТЕЛЕГИД", "TV guide": "Телегид", "OK: watch live": "OK: смотреть в эфире",
"OK: watch from the archive": "OK: смотреть из архива", "OK: remove the reminder": "OK: убрать напоминание",
"OK: remind me when it starts": "OK: напомнить о начале",
"Home: back to now   ·   Green: categories   ·   Page Up/Down: a screen of channels": "Home: к текущему времени   ·   Зелёная: категории   ·   Page Up/Down: экран каналов",
"Loading…": "Загрузка…", "Next: %1": "Далее: %1", "In progress": "Идёт", "Pause": "Пауза", "Resume": "Продолжить",
"Stop recording": "Остановить запись", "Record": "Записать", "Reconnecting… (attempt %1 of %2)": "Переподключение… (попытка %1 из %2)",
"Pause a download": "Приостановить загрузку", "Until I stop it": "Пока не остановлю", "%1 min": "%1 мин",
"1 hour": "1 час", "%1 hours": "%1 ч", "Record this channel": "Записать этот канал", "Reminder": "Напоминание",
"Switch to the channel": "Переключиться на канал", "Dismiss": "Закрыть", "SEARCH": "ПОИСК", "Search": "Поиск",
"Channels, movies, series…": "Каналы, фильмы, сериалы…", "Download season": "Загрузить сезон",
"The portal signed this device out (another device may be using this MAC). Try again in a moment, or stop the other device.": "Портал отключил это устройство (возможно, этот MAC использует другое устройство). Попробуйте снова через минуту или выключите другое устройство.",
"Downloads · %1 in progress": "Загрузки · идёт: %1",
})

ACCENTS = dict(zip("aceinorsuyACEINORSUY", "àçéîñöŕšûýÀÇÉÎÑÖŔŠÛÝ"))
KEEP = re.compile(r'%\d|%n|\([*][^)]*\)|\(F\d+\)')


def pseudo(text):
    """Accented, every word 40 % longer (as the words of a longer language
    are, so lines still break between words), in brackets; placeholders and
    file patterns kept as they are."""
    def stretch(piece):
        def word(m):
            w = m.group(0)
            return ''.join(ACCENTS.get(c, c) for c in w) + '~' * -(-len(w) * 2 // 5)
        return re.sub(r'[A-Za-z]+', word, piece)
    parts, last = [], 0
    for m in KEEP.finditer(text):
        parts.append(stretch(text[last:m.start()]))
        parts.append(m.group(0))
        last = m.end()
    parts.append(stretch(text[last:]))
    body = '[' + ''.join(parts) + ']'
    while len(body) < len(text) * 1.4:
        body = body[:-1] + '~]'
    return body


def fill(name, table):
    path = os.path.join(HERE, name)
    tree = ET.parse(path)
    missing = []
    for message in tree.iter('message'):
        source = message.find('source').text or ''
        translation = message.find('translation')
        text = table(source) if callable(table) else table.get(source)
        if text is None:
            missing.append(source)
            continue
        forms = translation.findall('numerusform')
        if forms:
            # A count's text: one form per plural form of the language.
            texts = text if isinstance(text, list) else [text] * len(forms)
            if len(texts) != len(forms):
                missing.append(source)
                continue
            translation.text = '\n            '
            for form, t in zip(forms, texts):
                form.text = t
        else:
            translation.text = text
        translation.attrib.pop('type', None)
    tree.write(path, encoding='utf-8', xml_declaration=True)
    with open(path, encoding='utf-8') as f:
        body = f.read()
    with open(path, 'w', encoding='utf-8') as f:
        f.write(body.replace("<?xml version='1.0' encoding='utf-8'?>", '<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>', 1))
    for source in missing:
        print(f'{name}: no translation for "{source}"', file=sys.stderr)
    return not missing


ok = fill('pelicore_de.ts', DE) & fill('pelicore_ru.ts', RU) & fill('pelicore_pseudo.ts', pseudo)
sys.exit(0 if ok else 1)
