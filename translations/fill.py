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

# Texts of downloads, recordings, the player's failures and the Stalker and M3U services.
DE.update({
"A part of the video is unreasonably large.": "Ein Teil des Videos ist unvernünftig groß.",
"The encryption key the server sent is not 16 bytes.": "Der vom Server gesendete Schlüssel ist nicht 16 Bytes lang.",
"The link does not point to a web address, so it cannot be downloaded.": "Der Link zeigt auf keine Webadresse und kann daher nicht geladen werden.",
"The playlist names an address that is not a web address, so it was not opened.": "Die Wiedergabeliste nennt eine Adresse, die keine Webadresse ist; sie wurde nicht geöffnet.",
"The server redirected to an address that is not a web address, so it was not opened.": "Der Server leitete auf eine Adresse um, die keine Webadresse ist; sie wurde nicht geöffnet.",
"The video server refused this link (HTTP %1). The line may not include downloads of this title, or the link expired — try again.": "Der Videoserver hat diesen Link abgelehnt (HTTP %1). Vielleicht umfasst der Zugang keine Downloads dieses Titels, oder der Link ist abgelaufen — versuchen Sie es erneut.",
"The video server has no such file (HTTP 404). The title may have been removed.": "Der Videoserver hat diese Datei nicht (HTTP 404). Der Titel wurde vielleicht entfernt.",
"The video server is rate-limiting this line (HTTP 429). Wait a minute and try again.": "Der Videoserver bremst diesen Zugang (HTTP 429). Warten Sie eine Minute und versuchen Sie es erneut.",
"The video server answered HTTP %1.": "Der Videoserver antwortete mit HTTP %1.",
"The video server had an internal error (HTTP %1). Try again later.": "Der Videoserver hatte einen internen Fehler (HTTP %1). Versuchen Sie es später erneut.",
"Asking the service for the link…": "Der Dienst wird nach dem Link gefragt…", "Paused.": "Pausiert.",
"Cancelled. Nothing was kept.": "Abgebrochen. Nichts wurde behalten.", "The server redirected nowhere.": "Der Server leitete ins Leere um.",
"Too many redirects.": "Zu viele Umleitungen.", "The playlist is unreasonably large.": "Die Wiedergabeliste ist unvernünftig groß.",
"The server sent another part of the file than the one asked for.": "Der Server sandte einen anderen Teil der Datei als den erbetenen.",
"The saved part cannot be continued; starting over.": "Der gespeicherte Teil lässt sich nicht fortsetzen; es beginnt von vorn.",
"Resuming at %1 of %2.": "Fortsetzen bei %1 von %2.", "an unknown size": "unbekannter Größe",
"Server answered: %1 file, %2.": "Server antwortete: %1-Datei, %2.", "Server answered: %1 file, size not announced.": "Server antwortete: %1-Datei, Größe nicht angegeben.",
"Downloading…": "Wird geladen…", "The connection closed early: %1 of %2 arrived.": "Die Verbindung endete zu früh: %1 von %2 kamen an.",
"The playlist names no key for its encrypted parts.": "Die Wiedergabeliste nennt keinen Schlüssel für ihre verschlüsselten Teile.",
"One quality offered.": "Eine Qualität angeboten.", "%1 qualities offered; taking the best.": "%1 Qualitäten angeboten; die beste wird genommen.",
"One quality offered (%1).": "Eine Qualität angeboten (%1).", "%1 qualities offered; taking the best (%2).": "%1 Qualitäten angeboten; die beste wird genommen (%2).",
"The playlist lists no video parts.": "Die Wiedergabeliste enthält keine Videoteile.",
"The playlist lists more video parts than a title has.": "Die Wiedergabeliste enthält mehr Videoteile, als ein Titel hat.",
"This is a live stream, not a file — it has no end to download to.": "Das ist ein Live-Stream, keine Datei — er hat kein Ende, bis zu dem man laden könnte.",
"These parts use %1 protection, which cannot be saved as a plain file.": "Diese Teile sind mit %1 geschützt und lassen sich nicht als einfache Datei speichern.",
"Playlist read: %1 parts, %2, saving as %3.": "Wiedergabeliste gelesen: %1 Teile, %2, gespeichert als %3.",
"Playlist read: %1 parts, saving as %2.": "Wiedergabeliste gelesen: %1 Teile, gespeichert als %2.",
"Downloading part 1 of %1…": "Teil 1 von %1 wird geladen…", "Resuming at part %1 of %2.": "Fortsetzen bei Teil %1 von %2.",
"Downloading part %1 of %2…": "Teil %1 von %2 wird geladen…", "No file was written.": "Es wurde keine Datei geschrieben.",
"The file vanished while downloading.": "Die Datei verschwand während des Ladens.", "Nothing arrived from the server.": "Vom Server kam nichts an.",
"Saved: %1.": "Gespeichert: %1.", "There is no link for this title.": "Für diesen Titel gibt es keinen Link.",
"Contacting %1…": "Verbindung mit %1…", "the video server": "dem Videoserver",
"The saved part does not match the file any more; starting over.": "Der gespeicherte Teil passt nicht mehr zur Datei; es beginnt von vorn.",
"The server sent a text page instead of a video. The link may have expired — try again.": "Der Server sandte eine Textseite statt eines Videos. Der Link ist vielleicht abgelaufen — versuchen Sie es erneut.",
"Connect to the service this title came from to continue it.": "Verbinden Sie sich mit dem Dienst dieses Titels, um ihn fortzusetzen.",
"Waiting for its turn.": "Wartet, bis er an der Reihe ist.", "An encrypted part had an odd length.": "Ein verschlüsselter Teil hatte eine ungültige Länge.",
"An encrypted part is unreasonably large.": "Ein verschlüsselter Teil ist unvernünftig groß.", "Stopped: %1": "Angehalten: %1",
"The recording could not be saved.": "Die Aufnahme konnte nicht gespeichert werden.", "Nothing was recorded.": "Es wurde nichts aufgenommen.",
"Waiting for %1.": "Warten bis %1.", "The channel did not come back; the recording ends here.": "Der Sender kam nicht zurück; die Aufnahme endet hier.",
"The connection dropped; asking for a fresh link…": "Die Verbindung brach ab; ein neuer Link wird erbeten…",
"Reconnected; about %1 s may be missing.": "Wieder verbunden; etwa %1 s fehlen vielleicht.",
"The stream came back renumbered; a piece of unknown length may be missing.": "Der Stream kam neu nummeriert zurück; ein Stück unbekannter Länge fehlt vielleicht.",
"A gap: %1 parts (about %2 s) are missing after the reconnection.": "Eine Lücke: %1 Teile (etwa %2 s) fehlen nach dem Neuverbinden.",
"Reconnected with nothing missing.": "Wieder verbunden, nichts fehlt.",
"These parts use %1 protection, which cannot be recorded.": "Diese Teile sind mit %1 geschützt und lassen sich nicht aufnehmen.",
"Measuring…": "Wird gemessen…", "%1 of %2": "%1 von %2", "%1 Mb/s": "%1 Mbit/s", "Downloaded": "Geladen", "Speed": "Tempo",
"Time left": "Restzeit", "Elapsed": "Vergangen", "Parts": "Teile", "Quality": "Qualität", "Runtime": "Laufzeit", "Format": "Format",
"PREPARING": "VORBEREITUNG", "CONNECTING": "VERBINDUNG", "DOWNLOADING": "WIRD GELADEN", "FINISHING": "ABSCHLUSS",
"SAVED — READY TO WATCH": "GESPEICHERT — BEREIT ZUM ANSEHEN", "STOPPED": "ANGEHALTEN", "CANCELLED": "ABGEBROCHEN",
"Service": "Dienst", "Video server": "Videoserver", "Saving to": "Speichern in", "Play now": "Jetzt abspielen", "Try again": "Erneut versuchen",
"Stop download": "Download anhalten", "Keep downloading in the background": "Im Hintergrund weiterladen",
"Saved today": "Heute gespeichert", "Saved yesterday": "Gestern gespeichert",
"Saved %n day(s) ago": ["Vor %n Tag gespeichert", "Vor %n Tagen gespeichert"], "Saved %1/%2/%3": "Gespeichert am %1.%2.%3",
"Recording": "Aufnahme", "Recording  ·  %1": "Aufnahme  ·  %1", "Downloading": "Wird geladen", "Waiting": "Wartet",
"Paused": "Pausiert", "Stopped": "Angehalten", "The part already saved is kept.": "Der bereits gespeicherte Teil bleibt erhalten.",
"This did not start.\n\nNo video arrived before the timeout. The line may be in use on another device, or the video server is not responding from this network. Tap Retry.":
"Das ist nicht gestartet.\n\nBis zur Zeitgrenze kam kein Video an. Der Zugang wird vielleicht auf einem anderen Gerät genutzt, oder der Videoserver antwortet aus diesem Netz nicht. Tippen Sie auf Erneut versuchen.",
"The video server refused this stream (403).\n\nThe link was minted for a different device or has expired. Tap Retry.":
"Der Videoserver hat diesen Stream abgelehnt (403).\n\nDer Link wurde für ein anderes Gerät ausgestellt oder ist abgelaufen. Tippen Sie auf Erneut versuchen.",
"The video server has no file for this title (404).\n\nThat is a gap in the provider catalogue, not a fault here.":
"Der Videoserver hat keine Datei für diesen Titel (404).\n\nDas ist eine Lücke im Katalog des Anbieters, kein Fehler hier.",
"Couldn't load catch-up. Tap Retry.": "Zeitversetztes Fernsehen ließ sich nicht laden. Tippen Sie auf Erneut versuchen.",
"The stream stopped and did not come back.\n\nThe video server stopped sending; a fresh link did not help. Tap Retry.":
"Der Stream brach ab und kam nicht zurück.\n\nDer Videoserver sendet nicht mehr; ein neuer Link half nicht. Tippen Sie auf Erneut versuchen.",
"Could not reach %1.\n\nThe portal accepted this title and handed back a valid link, so the subscription is fine — the video server itself is not responding from this network. Live TV uses a different server and may still work.\n\nIf the same title plays on another connection, this network is blocking the video server.":
"%1 war nicht erreichbar.\n\nDas Portal hat diesen Titel angenommen und einen gültigen Link geliefert, das Abo ist also in Ordnung — der Videoserver selbst antwortet aus diesem Netz nicht. Live-TV nutzt einen anderen Server und funktioniert vielleicht noch.\n\nLäuft derselbe Titel über eine andere Verbindung, sperrt dieses Netz den Videoserver.",
"the stream server": "Der Stream-Server", "Recording stopped; it is kept in Downloads": "Aufnahme beendet; sie liegt in Downloads",
"The video server is failing (%1).\n\nThat is the provider's server, not this device or network. Try again in a little while.":
"Der Videoserver hat Störungen (%1).\n\nDas ist der Server des Anbieters, nicht dieses Gerät oder Netz. Versuchen Sie es in einer Weile erneut.",
"No channel %1": "Kein Sender %1", "Couldn't switch to %1 — check the connection": "Wechsel zu %1 fehlgeschlagen — prüfen Sie die Verbindung",
"This address did not return an M3U playlist.": "Diese Adresse lieferte keine M3U-Wiedergabeliste.",
"This channel has no recorded programmes.": "Dieser Sender hat keine aufgezeichneten Sendungen.",
"The playlist file could not be opened.": "Die Wiedergabelisten-Datei ließ sich nicht öffnen.",
"The playlist is too large to open (more than %1 MB).": "Die Wiedergabeliste ist zu groß zum Öffnen (mehr als %1 MB).",
"The playlist is damaged and could not be read.": "Die Wiedergabeliste ist beschädigt und ließ sich nicht lesen.",
"The playlist is too large to open (more than %1 entries).": "Die Wiedergabeliste ist zu groß zum Öffnen (mehr als %1 Einträge).",
"The playlist is too large to open (more than %1 million characters of names and addresses).": "Die Wiedergabeliste ist zu groß zum Öffnen (mehr als %1 Millionen Zeichen an Namen und Adressen).",
"Only web addresses (http, https) and local files can be opened.": "Nur Webadressen (http, https) und lokale Dateien lassen sich öffnen.",
"The guide file could not be found.": "Die Programmführer-Datei wurde nicht gefunden.", "The playlist file could not be found.": "Die Wiedergabelisten-Datei wurde nicht gefunden.",
"The guide could not be saved. Check that the disk is writable.": "Der Programmführer ließ sich nicht speichern. Prüfen Sie, ob der Datenträger beschreibbar ist.",
"The playlist could not be saved. Check that the disk is writable.": "Die Wiedergabeliste ließ sich nicht speichern. Prüfen Sie, ob der Datenträger beschreibbar ist.",
"The guide is too large to download (more than %1 MB).": "Der Programmführer ist zu groß zum Laden (mehr als %1 MB).",
"The playlist is too large to download (more than %1 MB).": "Die Wiedergabeliste ist zu groß zum Laden (mehr als %1 MB).",
"The guide address returned HTTP %1.": "Die Adresse des Programmführers antwortete mit HTTP %1.",
"The playlist address returned HTTP %1.": "Die Adresse der Wiedergabeliste antwortete mit HTTP %1.",
"The guide could not be downloaded. Check the address and your connection.": "Der Programmführer ließ sich nicht laden. Prüfen Sie die Adresse und Ihre Verbindung.",
"The playlist could not be downloaded. Check the address and your connection.": "Die Wiedergabeliste ließ sich nicht laden. Prüfen Sie die Adresse und Ihre Verbindung.",
"The playlist has no channels or videos.": "Die Wiedergabeliste enthält keine Sender oder Videos.",
"The playlist's guide address is not a web address, so it was not opened.": "Die Programmführer-Adresse der Wiedergabeliste ist keine Webadresse; sie wurde nicht geöffnet.",
"The guide file could not be opened.": "Die Programmführer-Datei ließ sich nicht öffnen.",
"The guide is too large to read (more than %1 MB).": "Der Programmführer ist zu groß zum Lesen (mehr als %1 MB).",
"The guide is too large to read (%1).": "Der Programmführer ist zu groß zum Lesen (%1).",
"The guide could not be read: %1.": "Der Programmführer ließ sich nicht lesen: %1.", "The guide could not be read.": "Der Programmführer ließ sich nicht lesen.",
"more than %1 programmes": "mehr als %1 Sendungen", "a text or tag longer than %1 MB": "ein Text oder Tag länger als %1 MB",
"The portal connection was closed.": "Die Verbindung zum Portal wurde geschlossen.",
"The portal has no recording of this programme.": "Das Portal hat keine Aufzeichnung dieser Sendung.",
"This title won't start — the provider's video server returned nothing for it. Live TV works; try another title or try again later.": "Dieser Titel startet nicht — der Videoserver des Anbieters lieferte nichts dafür. Live-TV funktioniert; versuchen Sie einen anderen Titel oder später erneut.",
"This episode won't start — the provider's video server returned nothing for it. Try another episode or try again later.": "Diese Folge startet nicht — der Videoserver des Anbieters lieferte nichts dafür. Versuchen Sie eine andere Folge oder später erneut.",
"The portal is busy right now (too many requests). Please wait a minute and press Connect again.": "Das Portal ist gerade ausgelastet (zu viele Anfragen). Bitte warten Sie eine Minute und drücken Sie erneut Verbinden.",
'Portal answered: "%1"': "Portal antwortete: „%1“", "Portal not initialised.": "Portal nicht eingerichtet.",
})
RU.update({
"A part of the video is unreasonably large.": "Часть видео неправдоподобно велика.",
"The encryption key the server sent is not 16 bytes.": "Ключ шифрования от сервера не длиной 16 байт.",
"The link does not point to a web address, so it cannot be downloaded.": "Ссылка ведёт не на веб-адрес, поэтому её нельзя загрузить.",
"The playlist names an address that is not a web address, so it was not opened.": "В плейлисте указан адрес, который не является веб-адресом; он не открыт.",
"The server redirected to an address that is not a web address, so it was not opened.": "Сервер перенаправил на адрес, который не является веб-адресом; он не открыт.",
"The video server refused this link (HTTP %1). The line may not include downloads of this title, or the link expired — try again.": "Видеосервер отклонил эту ссылку (HTTP %1). Возможно, подписка не включает загрузку этого фильма или ссылка устарела — попробуйте снова.",
"The video server has no such file (HTTP 404). The title may have been removed.": "На видеосервере нет такого файла (HTTP 404). Возможно, фильм удалён.",
"The video server is rate-limiting this line (HTTP 429). Wait a minute and try again.": "Видеосервер ограничивает частоту запросов (HTTP 429). Подождите минуту и попробуйте снова.",
"The video server answered HTTP %1.": "Видеосервер ответил HTTP %1.",
"The video server had an internal error (HTTP %1). Try again later.": "Внутренняя ошибка видеосервера (HTTP %1). Попробуйте позже.",
"Asking the service for the link…": "Запрос ссылки у сервиса…", "Paused.": "Приостановлено.",
"Cancelled. Nothing was kept.": "Отменено. Ничего не сохранено.", "The server redirected nowhere.": "Сервер перенаправил в никуда.",
"Too many redirects.": "Слишком много перенаправлений.", "The playlist is unreasonably large.": "Плейлист неправдоподобно велик.",
"The server sent another part of the file than the one asked for.": "Сервер прислал не ту часть файла, что была запрошена.",
"The saved part cannot be continued; starting over.": "Сохранённую часть нельзя продолжить; начинаем заново.",
"Resuming at %1 of %2.": "Продолжение с %1 из %2.", "an unknown size": "неизвестного размера",
"Server answered: %1 file, %2.": "Ответ сервера: файл %1, %2.", "Server answered: %1 file, size not announced.": "Ответ сервера: файл %1, размер не указан.",
"Downloading…": "Загрузка…", "The connection closed early: %1 of %2 arrived.": "Соединение закрылось раньше времени: получено %1 из %2.",
"The playlist names no key for its encrypted parts.": "В плейлисте нет ключа для зашифрованных частей.",
"One quality offered.": "Предложено одно качество.", "%1 qualities offered; taking the best.": "Предложено качеств: %1; берём лучшее.",
"One quality offered (%1).": "Предложено одно качество (%1).", "%1 qualities offered; taking the best (%2).": "Предложено качеств: %1; берём лучшее (%2).",
"The playlist lists no video parts.": "В плейлисте нет частей видео.",
"The playlist lists more video parts than a title has.": "В плейлисте больше частей видео, чем бывает у фильма.",
"This is a live stream, not a file — it has no end to download to.": "Это прямой эфир, а не файл — у него нет конца, до которого можно загрузить.",
"These parts use %1 protection, which cannot be saved as a plain file.": "Эти части защищены %1, их нельзя сохранить обычным файлом.",
"Playlist read: %1 parts, %2, saving as %3.": "Плейлист прочитан: частей: %1, %2, сохраняется как %3.",
"Playlist read: %1 parts, saving as %2.": "Плейлист прочитан: частей: %1, сохраняется как %2.",
"Downloading part 1 of %1…": "Загрузка части 1 из %1…", "Resuming at part %1 of %2.": "Продолжение с части %1 из %2.",
"Downloading part %1 of %2…": "Загрузка части %1 из %2…", "No file was written.": "Файл не записан.",
"The file vanished while downloading.": "Файл исчез во время загрузки.", "Nothing arrived from the server.": "С сервера ничего не пришло.",
"Saved: %1.": "Сохранено: %1.", "There is no link for this title.": "Для этого фильма нет ссылки.",
"Contacting %1…": "Соединение: %1…", "the video server": "видеосервер",
"The saved part does not match the file any more; starting over.": "Сохранённая часть больше не совпадает с файлом; начинаем заново.",
"The server sent a text page instead of a video. The link may have expired — try again.": "Сервер прислал текстовую страницу вместо видео. Возможно, ссылка устарела — попробуйте снова.",
"Connect to the service this title came from to continue it.": "Подключитесь к сервису, откуда этот фильм, чтобы продолжить.",
"Waiting for its turn.": "Ждёт своей очереди.", "An encrypted part had an odd length.": "Зашифрованная часть имела неверную длину.",
"An encrypted part is unreasonably large.": "Зашифрованная часть неправдоподобно велика.", "Stopped: %1": "Остановлено: %1",
"The recording could not be saved.": "Запись не удалось сохранить.", "Nothing was recorded.": "Ничего не записано.",
"Waiting for %1.": "Ожидание до %1.", "The channel did not come back; the recording ends here.": "Канал не вернулся; запись заканчивается здесь.",
"The connection dropped; asking for a fresh link…": "Соединение прервалось; запрашиваем новую ссылку…",
"Reconnected; about %1 s may be missing.": "Соединение восстановлено; может не хватать около %1 с.",
"The stream came back renumbered; a piece of unknown length may be missing.": "Поток вернулся с новой нумерацией; может не хватать куска неизвестной длины.",
"A gap: %1 parts (about %2 s) are missing after the reconnection.": "Пропуск: после переподключения не хватает частей: %1 (около %2 с).",
"Reconnected with nothing missing.": "Соединение восстановлено без потерь.",
"These parts use %1 protection, which cannot be recorded.": "Эти части защищены %1, их нельзя записать.",
"Measuring…": "Измерение…", "%1 of %2": "%1 из %2", "%1 Mb/s": "%1 Мбит/с", "Downloaded": "Загружено", "Speed": "Скорость",
"Time left": "Осталось", "Elapsed": "Прошло", "Parts": "Части", "Quality": "Качество", "Runtime": "Длительность", "Format": "Формат",
"PREPARING": "ПОДГОТОВКА", "CONNECTING": "СОЕДИНЕНИЕ", "DOWNLOADING": "ЗАГРУЗКА", "FINISHING": "ЗАВЕРШЕНИЕ",
"SAVED — READY TO WATCH": "СОХРАНЕНО — МОЖНО СМОТРЕТЬ", "STOPPED": "ОСТАНОВЛЕНО", "CANCELLED": "ОТМЕНЕНО",
"Service": "Сервис", "Video server": "Видеосервер", "Saving to": "Сохраняется в", "Play now": "Смотреть", "Try again": "Попробовать снова",
"Stop download": "Остановить загрузку", "Keep downloading in the background": "Загружать в фоне",
"Saved today": "Сохранено сегодня", "Saved yesterday": "Сохранено вчера",
"Saved %n day(s) ago": ["Сохранено %n день назад", "Сохранено %n дня назад", "Сохранено %n дней назад"], "Saved %1/%2/%3": "Сохранено %1.%2.%3",
"Recording": "Запись", "Recording  ·  %1": "Запись  ·  %1", "Downloading": "Загружается", "Waiting": "Ждёт",
"Paused": "Приостановлено", "Stopped": "Остановлено", "The part already saved is kept.": "Уже сохранённая часть остаётся.",
"This did not start.\n\nNo video arrived before the timeout. The line may be in use on another device, or the video server is not responding from this network. Tap Retry.":
"Воспроизведение не началось.\n\nВидео не пришло вовремя. Возможно, подписка используется на другом устройстве или видеосервер не отвечает из этой сети. Нажмите «Повторить».",
"The video server refused this stream (403).\n\nThe link was minted for a different device or has expired. Tap Retry.":
"Видеосервер отклонил этот поток (403).\n\nСсылка выдана для другого устройства или устарела. Нажмите «Повторить».",
"The video server has no file for this title (404).\n\nThat is a gap in the provider catalogue, not a fault here.":
"На видеосервере нет файла для этого фильма (404).\n\nЭто пробел в каталоге провайдера, а не ошибка здесь.",
"Couldn't load catch-up. Tap Retry.": "Не удалось загрузить архив. Нажмите «Повторить».",
"The stream stopped and did not come back.\n\nThe video server stopped sending; a fresh link did not help. Tap Retry.":
"Поток прервался и не восстановился.\n\nВидеосервер перестал передавать; новая ссылка не помогла. Нажмите «Повторить».",
"Could not reach %1.\n\nThe portal accepted this title and handed back a valid link, so the subscription is fine — the video server itself is not responding from this network. Live TV uses a different server and may still work.\n\nIf the same title plays on another connection, this network is blocking the video server.":
"Не удалось связаться: %1.\n\nПортал принял этот фильм и выдал рабочую ссылку, значит подписка в порядке — сам видеосервер не отвечает из этой сети. Эфирное ТВ идёт через другой сервер и может работать.\n\nЕсли этот же фильм играет через другое подключение, эта сеть блокирует видеосервер.",
"the stream server": "сервер потока", "Recording stopped; it is kept in Downloads": "Запись остановлена; она сохранена в загрузках",
"The video server is failing (%1).\n\nThat is the provider's server, not this device or network. Try again in a little while.":
"Видеосервер даёт сбой (%1).\n\nЭто сервер провайдера, а не это устройство или сеть. Попробуйте чуть позже.",
"No channel %1": "Нет канала %1", "Couldn't switch to %1 — check the connection": "Не удалось переключиться на %1 — проверьте подключение",
"This address did not return an M3U playlist.": "По этому адресу нет M3U-плейлиста.",
"This channel has no recorded programmes.": "У этого канала нет записанных передач.",
"The playlist file could not be opened.": "Не удалось открыть файл плейлиста.",
"The playlist is too large to open (more than %1 MB).": "Плейлист слишком велик (больше %1 МБ).",
"The playlist is damaged and could not be read.": "Плейлист повреждён и не читается.",
"The playlist is too large to open (more than %1 entries).": "Плейлист слишком велик (больше %1 записей).",
"The playlist is too large to open (more than %1 million characters of names and addresses).": "Плейлист слишком велик (больше %1 млн символов названий и адресов).",
"Only web addresses (http, https) and local files can be opened.": "Открыть можно только веб-адреса (http, https) и локальные файлы.",
"The guide file could not be found.": "Файл телегида не найден.", "The playlist file could not be found.": "Файл плейлиста не найден.",
"The guide could not be saved. Check that the disk is writable.": "Не удалось сохранить телегид. Проверьте, что диск доступен для записи.",
"The playlist could not be saved. Check that the disk is writable.": "Не удалось сохранить плейлист. Проверьте, что диск доступен для записи.",
"The guide is too large to download (more than %1 MB).": "Телегид слишком велик для загрузки (больше %1 МБ).",
"The playlist is too large to download (more than %1 MB).": "Плейлист слишком велик для загрузки (больше %1 МБ).",
"The guide address returned HTTP %1.": "Адрес телегида ответил HTTP %1.",
"The playlist address returned HTTP %1.": "Адрес плейлиста ответил HTTP %1.",
"The guide could not be downloaded. Check the address and your connection.": "Не удалось загрузить телегид. Проверьте адрес и подключение.",
"The playlist could not be downloaded. Check the address and your connection.": "Не удалось загрузить плейлист. Проверьте адрес и подключение.",
"The playlist has no channels or videos.": "В плейлисте нет каналов и видео.",
"The playlist's guide address is not a web address, so it was not opened.": "Адрес телегида в плейлисте не является веб-адресом; он не открыт.",
"The guide file could not be opened.": "Не удалось открыть файл телегида.",
"The guide is too large to read (more than %1 MB).": "Телегид слишком велик для чтения (больше %1 МБ).",
"The guide is too large to read (%1).": "Телегид слишком велик для чтения (%1).",
"The guide could not be read: %1.": "Не удалось прочитать телегид: %1.", "The guide could not be read.": "Не удалось прочитать телегид.",
"more than %1 programmes": "больше %1 передач", "a text or tag longer than %1 MB": "текст или тег длиннее %1 МБ",
"The portal connection was closed.": "Соединение с порталом закрыто.",
"The portal has no recording of this programme.": "На портале нет записи этой передачи.",
"This title won't start — the provider's video server returned nothing for it. Live TV works; try another title or try again later.": "Этот фильм не запускается — видеосервер провайдера ничего не вернул. Эфирное ТВ работает; попробуйте другой фильм или позже.",
"This episode won't start — the provider's video server returned nothing for it. Try another episode or try again later.": "Эта серия не запускается — видеосервер провайдера ничего не вернул. Попробуйте другую серию или позже.",
"The portal is busy right now (too many requests). Please wait a minute and press Connect again.": "Портал сейчас перегружен (слишком много запросов). Подождите минуту и снова нажмите «Подключить».",
'Portal answered: "%1"': "Ответ портала: «%1»", "Portal not initialised.": "Портал не инициализирован.",
})

# Texts of search, the guide, reminders, catch-up saving and season downloads.
DE.update({
"Saving “%1” in the background; see Downloads.": "„%1“ wird im Hintergrund gespeichert; siehe Downloads.",
"This programme is already on its way to Downloads.": "Diese Sendung ist schon auf dem Weg in die Downloads.",
"Guide not available": "Programm nicht verfügbar", "No information": "Keine Angaben",
"This programme is no longer in the archive.": "Diese Sendung ist nicht mehr im Archiv.",
"This channel keeps no recordings.": "Dieser Sender bewahrt keine Aufzeichnungen auf.",
"Reminder set: %1 at %2.": "Erinnerung gesetzt: %1 um %2.", "Reminder removed.": "Erinnerung entfernt.",
"The channel of this reminder is no longer offered.": "Der Sender dieser Erinnerung wird nicht mehr angeboten.",
"Channels": "Sender", "Later today": "Später heute", "Type to search channels, movies and series.": "Tippen Sie, um Sender, Filme und Serien zu suchen.",
"Nothing found for “%1”.": "Nichts gefunden für „%1“.",
"Every episode of this season is saved or on its way already.": "Jede Folge dieser Staffel ist schon gespeichert oder unterwegs.",
"%n episode(s) downloading in the background; see Downloads.": ["%n Folge wird im Hintergrund geladen; siehe Downloads.", "%n Folgen werden im Hintergrund geladen; siehe Downloads."],
})
RU.update({
"Saving “%1” in the background; see Downloads.": "«%1» сохраняется в фоне; см. «Загрузки».",
"This programme is already on its way to Downloads.": "Эта передача уже загружается в «Загрузки».",
"Guide not available": "Телегид недоступен", "No information": "Нет сведений",
"This programme is no longer in the archive.": "Этой передачи больше нет в архиве.",
"This channel keeps no recordings.": "Этот канал не хранит записей.",
"Reminder set: %1 at %2.": "Напоминание: %1 в %2.", "Reminder removed.": "Напоминание удалено.",
"The channel of this reminder is no longer offered.": "Канал этого напоминания больше не доступен.",
"Channels": "Каналы", "Later today": "Позже сегодня", "Type to search channels, movies and series.": "Введите текст для поиска каналов, фильмов и сериалов.",
"Nothing found for “%1”.": "По запросу «%1» ничего не найдено.",
"Every episode of this season is saved or on its way already.": "Все серии этого сезона уже сохранены или загружаются.",
"%n episode(s) downloading in the background; see Downloads.": ["%n серия загружается в фоне; см. «Загрузки».", "%n серии загружаются в фоне; см. «Загрузки».", "%n серий загружаются в фоне; см. «Загрузки»."],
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
