<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>AccountRowListModel</name>
    <message>
        <source>Unlimited</source>
        <translation>Без ограничений</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Имя пользователя</translation>
    </message>
    <message>
        <source>Expires</source>
        <translation>Действует до</translation>
    </message>
    <message>
        <source>Connections</source>
        <translation>Подключения</translation>
    </message>
    <message>
        <source>Trial</source>
        <translation>Пробный доступ</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Formats</source>
        <translation>Форматы</translation>
    </message>
</context>
<context>
    <name>AppFrame</name>
    <message>
        <source>Close Pelicore?</source>
        <translation>Закрыть Pelicore?</translation>
    </message>
    <message>
        <source>Keep open</source>
        <translation>Не закрывать</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>Catalog</name>
    <message>
        <source>Removed “%1” from Favorites</source>
        <translation>«%1» удалён из избранного</translation>
    </message>
    <message>
        <source>★  Added “%1” to Favorites</source>
        <translation>★  «%1» добавлен в избранное</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Смотреть</translation>
    </message>
    <message>
        <source>Download again</source>
        <translation>Скачать снова</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Скачать</translation>
    </message>
    <message>
        <source>Remove from Favorites</source>
        <translation>Убрать из избранного</translation>
    </message>
    <message>
        <source>Add to Favorites</source>
        <translation>В избранное</translation>
    </message>
    <message>
        <source>All Channels</source>
        <translation>Все каналы</translation>
    </message>
    <message>
        <source>All Movies</source>
        <translation>Все фильмы</translation>
    </message>
    <message>
        <source>All Series</source>
        <translation>Все сериалы</translation>
    </message>
    <message>
        <source>Nothing matches %1</source>
        <translation>Ничего не найдено по запросу %1</translation>
    </message>
    <message>
        <source>Nothing in this category</source>
        <translation>В этой категории ничего нет</translation>
    </message>
    <message>
        <source>Ch %1</source>
        <translation>К %1</translation>
    </message>
    <message>
        <source>%1 %2 so far</source>
        <translation>%1 %2 пока</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>%1 of %2 %3</source>
        <translation>%1 из %2 %3</translation>
    </message>
    <message>
        <source>sorted by %1</source>
        <translation>сортировка: %1</translation>
    </message>
    <message>
        <source>matching %1</source>
        <translation>по запросу %1</translation>
    </message>
    <message>
        <source>loading more…</source>
        <translation>загрузка…</translation>
    </message>
    <message>
        <source>keep going for more</source>
        <translation>листайте дальше</translation>
    </message>
    <message numerus="yes">
        <source>%n match(es)</source>
        <translation>
            <numerusform>%n совпадение</numerusform>
            <numerusform>%n совпадения</numerusform>
            <numerusform>%n совпадений</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 of %2 %3 · keep going for more, or search</source>
        <translation>%1 из %2 %3 · листайте дальше или воспользуйтесь поиском</translation>
    </message>
    <message>
        <source>Live TV</source>
        <translation>ТВ-каналы</translation>
    </message>
    <message>
        <source>Search %1…</source>
        <translation>Поиск: %1…</translation>
    </message>
    <message>
        <source>Movies</source>
        <translation>Фильмы</translation>
    </message>
    <message>
        <source>Series</source>
        <translation>Сериалы</translation>
    </message>
</context>
<context>
    <name>CatalogScaffold</name>
    <message>
        <source>Retry</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>Choose another category</source>
        <translation>Выберите другую категорию</translation>
    </message>
</context>
<context>
    <name>CatchupSheet</name>
    <message>
        <source>Retry</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>No recorded programmes available</source>
        <translation>Записанных передач нет</translation>
    </message>
    <message>
        <source>CATCH-UP · %1</source>
        <translation>АРХИВ · %1</translation>
    </message>
    <message>
        <source>Save to Downloads</source>
        <translation>Сохранить в загрузки</translation>
    </message>
</context>
<context>
    <name>Channel</name>
    <message>
        <source>Channel %1</source>
        <translation>Канал %1</translation>
    </message>
    <message>
        <source>Unnamed channel</source>
        <translation>Канал без названия</translation>
    </message>
</context>
<context>
    <name>ChannelNameCard</name>
    <message>
        <source>CH %1</source>
        <translation>К %1</translation>
    </message>
</context>
<context>
    <name>ClassicLanding</name>
    <message>
        <source>Favorite Channels</source>
        <translation>Избранное</translation>
    </message>
    <message>
        <source>Live TV</source>
        <translation>ТВ-каналы</translation>
    </message>
    <message>
        <source>Movies</source>
        <translation>Фильмы</translation>
    </message>
    <message>
        <source>Series</source>
        <translation>Сериалы</translation>
    </message>
    <message>
        <source>Downloads</source>
        <translation>Загрузки</translation>
    </message>
    <message>
        <source>TV guide</source>
        <translation>Телегид</translation>
    </message>
</context>
<context>
    <name>ClassicTopBar</name>
    <message>
        <source>Back</source>
        <translation>Назад</translation>
    </message>
</context>
<context>
    <name>ConfirmDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
</context>
<context>
    <name>Connections</name>
    <message>
        <source>Your service allows one connection at a time and it is in use; this starts when one is free.</source>
        <translation>Ваш сервис разрешает одно подключение одновременно, и оно занято; это начнётся, когда оно освободится.</translation>
    </message>
    <message>
        <source>Your service allows %1 connections at a time and all of them are in use; this starts when one is free.</source>
        <translation>Ваш сервис разрешает подключений одновременно: %1, и все заняты; это начнётся, когда одно освободится.</translation>
    </message>
    <message>
        <source>Your service allows one connection at a time and it is in use by a download, so there is no preview.</source>
        <translation>Ваш сервис разрешает одно подключение одновременно, и его занимает загрузка, поэтому предпросмотра нет.</translation>
    </message>
    <message>
        <source>Your service allows %1 connections at a time and all of them are in use by a download, so there is no preview.</source>
        <translation>Ваш сервис разрешает подключений одновременно: %1, и все заняты загрузками, поэтому предпросмотра нет.</translation>
    </message>
    <message>
        <source>Your service allows one connection at a time and it is in use, so there is no preview.</source>
        <translation>Ваш сервис разрешает одно подключение одновременно, и оно занято, поэтому предпросмотра нет.</translation>
    </message>
    <message>
        <source>Your service allows %1 connections at a time and all of them are in use, so there is no preview.</source>
        <translation>Ваш сервис разрешает подключений одновременно: %1, и все заняты, поэтому предпросмотра нет.</translation>
    </message>
    <message>
        <source>Your service allows one connection at a time and it is in use by a download. Pause a download to watch this?</source>
        <translation>Ваш сервис разрешает одно подключение одновременно, и его занимает загрузка. Приостановить загрузку, чтобы смотреть?</translation>
    </message>
    <message>
        <source>Your service allows %1 connections at a time and all of them are in use by a download. Pause a download to watch this?</source>
        <translation>Ваш сервис разрешает подключений одновременно: %1, и все заняты загрузками. Приостановить загрузку, чтобы смотреть?</translation>
    </message>
    <message>
        <source>Your service allows one connection at a time and it is in use.</source>
        <translation>Ваш сервис разрешает одно подключение одновременно, и оно занято.</translation>
    </message>
    <message>
        <source>Your service allows %1 connections at a time and all of them are in use.</source>
        <translation>Ваш сервис разрешает подключений одновременно: %1, и все заняты.</translation>
    </message>
</context>
<context>
    <name>ContinueRail</name>
    <message>
        <source>Continue watching</source>
        <translation>Продолжить просмотр</translation>
    </message>
    <message>
        <source>Remove from Continue watching</source>
        <translation>Убрать из «Продолжить просмотр»</translation>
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
        <translation>Копировать MAC-адрес</translation>
    </message>
    <message>
        <source>COPIED</source>
        <translation>СКОПИРОВАНО</translation>
    </message>
</context>
<context>
    <name>DownloadCard</name>
    <message>
        <source>Play</source>
        <translation>Смотреть</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Папка</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Show in folder</source>
        <translation>Показать в папке</translation>
    </message>
</context>
<context>
    <name>DownloadScreen</name>
    <message>
        <source>ACTIVITY</source>
        <translation>ХОД ЗАГРУЗКИ</translation>
    </message>
    <message>
        <source>Stop this download?</source>
        <translation>Остановить загрузку?</translation>
    </message>
    <message>
        <source>The part already saved will be thrown away. You can start it again later.</source>
        <translation>Уже сохранённая часть будет удалена. Загрузку можно начать заново позже.</translation>
    </message>
    <message>
        <source>Keep downloading</source>
        <translation>Продолжить</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Остановить</translation>
    </message>
    <message>
        <source>Keep downloading in the background to go on watching and browsing  ·  Esc to stop</source>
        <translation>Загружать в фоне, чтобы смотреть и листать дальше  ·  Esc — остановить</translation>
    </message>
</context>
<context>
    <name>DownloadToggle</name>
    <message>
        <source>Saved in Downloads (click to download again)</source>
        <translation>Сохранено в загрузках (нажмите, чтобы загрузить снова)</translation>
    </message>
    <message>
        <source>Download to this PC</source>
        <translation>Скачать на этот компьютер</translation>
    </message>
</context>
<context>
    <name>Downloads</name>
    <message>
        <source>A part of the video is unreasonably large.</source>
        <translation>Часть видео неправдоподобно велика.</translation>
    </message>
    <message>
        <source>The encryption key the server sent is not 16 bytes.</source>
        <translation>Ключ шифрования от сервера не длиной 16 байт.</translation>
    </message>
    <message>
        <source>The link does not point to a web address, so it cannot be downloaded.</source>
        <translation>Ссылка ведёт не на веб-адрес, поэтому её нельзя загрузить.</translation>
    </message>
    <message>
        <source>The playlist names an address that is not a web address, so it was not opened.</source>
        <translation>В плейлисте указан адрес, который не является веб-адресом; он не открыт.</translation>
    </message>
    <message>
        <source>The server redirected to an address that is not a web address, so it was not opened.</source>
        <translation>Сервер перенаправил на адрес, который не является веб-адресом; он не открыт.</translation>
    </message>
    <message>
        <source>The video server refused this link (HTTP %1). The line may not include downloads of this title, or the link expired — try again.</source>
        <translation>Видеосервер отклонил эту ссылку (HTTP %1). Возможно, подписка не включает загрузку этого фильма или ссылка устарела — попробуйте снова.</translation>
    </message>
    <message>
        <source>The video server has no such file (HTTP 404). The title may have been removed.</source>
        <translation>На видеосервере нет такого файла (HTTP 404). Возможно, фильм удалён.</translation>
    </message>
    <message>
        <source>The video server is rate-limiting this line (HTTP 429). Wait a minute and try again.</source>
        <translation>Видеосервер ограничивает частоту запросов (HTTP 429). Подождите минуту и попробуйте снова.</translation>
    </message>
    <message>
        <source>The video server answered HTTP %1.</source>
        <translation>Видеосервер ответил HTTP %1.</translation>
    </message>
    <message>
        <source>The video server had an internal error (HTTP %1). Try again later.</source>
        <translation>Внутренняя ошибка видеосервера (HTTP %1). Попробуйте позже.</translation>
    </message>
    <message>
        <source>Asking the service for the link…</source>
        <translation>Запрос ссылки у сервиса…</translation>
    </message>
    <message>
        <source>Paused.</source>
        <translation>Приостановлено.</translation>
    </message>
    <message>
        <source>Cancelled. Nothing was kept.</source>
        <translation>Отменено. Ничего не сохранено.</translation>
    </message>
    <message>
        <source>The server redirected nowhere.</source>
        <translation>Сервер перенаправил в никуда.</translation>
    </message>
    <message>
        <source>Too many redirects.</source>
        <translation>Слишком много перенаправлений.</translation>
    </message>
    <message>
        <source>The playlist is unreasonably large.</source>
        <translation>Плейлист неправдоподобно велик.</translation>
    </message>
    <message>
        <source>The server sent another part of the file than the one asked for.</source>
        <translation>Сервер прислал не ту часть файла, что была запрошена.</translation>
    </message>
    <message>
        <source>The saved part cannot be continued; starting over.</source>
        <translation>Сохранённую часть нельзя продолжить; начинаем заново.</translation>
    </message>
    <message>
        <source>Resuming at %1 of %2.</source>
        <translation>Продолжение с %1 из %2.</translation>
    </message>
    <message>
        <source>an unknown size</source>
        <translation>неизвестного размера</translation>
    </message>
    <message>
        <source>Server answered: %1 file, %2.</source>
        <translation>Ответ сервера: файл %1, %2.</translation>
    </message>
    <message>
        <source>Server answered: %1 file, size not announced.</source>
        <translation>Ответ сервера: файл %1, размер не указан.</translation>
    </message>
    <message>
        <source>Downloading…</source>
        <translation>Загрузка…</translation>
    </message>
    <message>
        <source>The connection closed early: %1 of %2 arrived.</source>
        <translation>Соединение закрылось раньше времени: получено %1 из %2.</translation>
    </message>
    <message>
        <source>The playlist names no key for its encrypted parts.</source>
        <translation>В плейлисте нет ключа для зашифрованных частей.</translation>
    </message>
    <message>
        <source>One quality offered.</source>
        <translation>Предложено одно качество.</translation>
    </message>
    <message>
        <source>%1 qualities offered; taking the best.</source>
        <translation>Предложено качеств: %1; берём лучшее.</translation>
    </message>
    <message>
        <source>One quality offered (%1).</source>
        <translation>Предложено одно качество (%1).</translation>
    </message>
    <message>
        <source>%1 qualities offered; taking the best (%2).</source>
        <translation>Предложено качеств: %1; берём лучшее (%2).</translation>
    </message>
    <message>
        <source>The playlist lists no video parts.</source>
        <translation>В плейлисте нет частей видео.</translation>
    </message>
    <message>
        <source>The playlist lists more video parts than a title has.</source>
        <translation>В плейлисте больше частей видео, чем бывает у фильма.</translation>
    </message>
    <message>
        <source>This is a live stream, not a file — it has no end to download to.</source>
        <translation>Это прямой эфир, а не файл — у него нет конца, до которого можно загрузить.</translation>
    </message>
    <message>
        <source>These parts use %1 protection, which cannot be saved as a plain file.</source>
        <translation>Эти части защищены %1, их нельзя сохранить обычным файлом.</translation>
    </message>
    <message>
        <source>Playlist read: %1 parts, %2, saving as %3.</source>
        <translation>Плейлист прочитан: частей: %1, %2, сохраняется как %3.</translation>
    </message>
    <message>
        <source>Playlist read: %1 parts, saving as %2.</source>
        <translation>Плейлист прочитан: частей: %1, сохраняется как %2.</translation>
    </message>
    <message>
        <source>Downloading part 1 of %1…</source>
        <translation>Загрузка части 1 из %1…</translation>
    </message>
    <message>
        <source>Resuming at part %1 of %2.</source>
        <translation>Продолжение с части %1 из %2.</translation>
    </message>
    <message>
        <source>Downloading part %1 of %2…</source>
        <translation>Загрузка части %1 из %2…</translation>
    </message>
    <message>
        <source>No file was written.</source>
        <translation>Файл не записан.</translation>
    </message>
    <message>
        <source>The file vanished while downloading.</source>
        <translation>Файл исчез во время загрузки.</translation>
    </message>
    <message>
        <source>Nothing arrived from the server.</source>
        <translation>С сервера ничего не пришло.</translation>
    </message>
    <message>
        <source>Saved: %1.</source>
        <translation>Сохранено: %1.</translation>
    </message>
    <message>
        <source>There is no link for this title.</source>
        <translation>Для этого фильма нет ссылки.</translation>
    </message>
    <message>
        <source>Contacting %1…</source>
        <translation>Соединение: %1…</translation>
    </message>
    <message>
        <source>the video server</source>
        <translation>видеосервер</translation>
    </message>
    <message>
        <source>The saved part does not match the file any more; starting over.</source>
        <translation>Сохранённая часть больше не совпадает с файлом; начинаем заново.</translation>
    </message>
    <message>
        <source>The server sent a text page instead of a video. The link may have expired — try again.</source>
        <translation>Сервер прислал текстовую страницу вместо видео. Возможно, ссылка устарела — попробуйте снова.</translation>
    </message>
    <message>
        <source>Connect to the service this title came from to continue it.</source>
        <translation>Подключитесь к сервису, откуда этот фильм, чтобы продолжить.</translation>
    </message>
    <message>
        <source>Waiting for its turn.</source>
        <translation>Ждёт своей очереди.</translation>
    </message>
    <message>
        <source>An encrypted part had an odd length.</source>
        <translation>Зашифрованная часть имела неверную длину.</translation>
    </message>
    <message>
        <source>An encrypted part is unreasonably large.</source>
        <translation>Зашифрованная часть неправдоподобно велика.</translation>
    </message>
    <message>
        <source>Stopped: %1</source>
        <translation>Остановлено: %1</translation>
    </message>
    <message>
        <source>The recording could not be saved.</source>
        <translation>Запись не удалось сохранить.</translation>
    </message>
    <message>
        <source>Nothing was recorded.</source>
        <translation>Ничего не записано.</translation>
    </message>
    <message>
        <source>Waiting for %1.</source>
        <translation>Ожидание до %1.</translation>
    </message>
    <message>
        <source>The channel did not come back; the recording ends here.</source>
        <translation>Канал не вернулся; запись заканчивается здесь.</translation>
    </message>
    <message>
        <source>The connection dropped; asking for a fresh link…</source>
        <translation>Соединение прервалось; запрашиваем новую ссылку…</translation>
    </message>
    <message>
        <source>Reconnected; about %1 s may be missing.</source>
        <translation>Соединение восстановлено; может не хватать около %1 с.</translation>
    </message>
    <message>
        <source>The stream came back renumbered; a piece of unknown length may be missing.</source>
        <translation>Поток вернулся с новой нумерацией; может не хватать куска неизвестной длины.</translation>
    </message>
    <message>
        <source>A gap: %1 parts (about %2 s) are missing after the reconnection.</source>
        <translation>Пропуск: после переподключения не хватает частей: %1 (около %2 с).</translation>
    </message>
    <message>
        <source>Reconnected with nothing missing.</source>
        <translation>Соединение восстановлено без потерь.</translation>
    </message>
    <message>
        <source>These parts use %1 protection, which cannot be recorded.</source>
        <translation>Эти части защищены %1, их нельзя записать.</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Готово</translation>
    </message>
    <message>
        <source>Measuring…</source>
        <translation>Измерение…</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 из %2</translation>
    </message>
    <message>
        <source>%1 Mb/s</source>
        <translation>%1 Мбит/с</translation>
    </message>
    <message>
        <source>Downloaded</source>
        <translation>Загружено</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Скорость</translation>
    </message>
    <message>
        <source>Time left</source>
        <translation>Осталось</translation>
    </message>
    <message>
        <source>Elapsed</source>
        <translation>Прошло</translation>
    </message>
    <message>
        <source>Parts</source>
        <translation>Части</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Качество</translation>
    </message>
    <message>
        <source>Runtime</source>
        <translation>Длительность</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Формат</translation>
    </message>
    <message>
        <source>PREPARING</source>
        <translation>ПОДГОТОВКА</translation>
    </message>
    <message>
        <source>CONNECTING</source>
        <translation>СОЕДИНЕНИЕ</translation>
    </message>
    <message>
        <source>DOWNLOADING</source>
        <translation>ЗАГРУЗКА</translation>
    </message>
    <message>
        <source>FINISHING</source>
        <translation>ЗАВЕРШЕНИЕ</translation>
    </message>
    <message>
        <source>SAVED — READY TO WATCH</source>
        <translation>СОХРАНЕНО — МОЖНО СМОТРЕТЬ</translation>
    </message>
    <message>
        <source>STOPPED</source>
        <translation>ОСТАНОВЛЕНО</translation>
    </message>
    <message>
        <source>CANCELLED</source>
        <translation>ОТМЕНЕНО</translation>
    </message>
    <message>
        <source>Service</source>
        <translation>Сервис</translation>
    </message>
    <message>
        <source>Video server</source>
        <translation>Видеосервер</translation>
    </message>
    <message>
        <source>Saving to</source>
        <translation>Сохраняется в</translation>
    </message>
    <message>
        <source>Play now</source>
        <translation>Смотреть</translation>
    </message>
    <message>
        <source>Show in folder</source>
        <translation>Показать в папке</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Попробовать снова</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Stop download</source>
        <translation>Остановить загрузку</translation>
    </message>
    <message>
        <source>Keep downloading in the background</source>
        <translation>Загружать в фоне</translation>
    </message>
    <message>
        <source>Saved today</source>
        <translation>Сохранено сегодня</translation>
    </message>
    <message>
        <source>Saved yesterday</source>
        <translation>Сохранено вчера</translation>
    </message>
    <message numerus="yes">
        <source>Saved %n day(s) ago</source>
        <translation>
            <numerusform>Сохранено %n день назад</numerusform>
            <numerusform>Сохранено %n дня назад</numerusform>
            <numerusform>Сохранено %n дней назад</numerusform>
        </translation>
    </message>
    <message>
        <source>Saved %1/%2/%3</source>
        <translation>Сохранено %1.%2.%3</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Запись</translation>
    </message>
    <message>
        <source>Recording  ·  %1</source>
        <translation>Запись  ·  %1</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>Загружается</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>Ждёт</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Приостановлено</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Остановлено</translation>
    </message>
    <message>
        <source>The part already saved is kept.</source>
        <translation>Уже сохранённая часть остаётся.</translation>
    </message>
    <message>
        <source>Nothing saved yet</source>
        <translation>Пока ничего не сохранено</translation>
    </message>
    <message>
        <source>Saving “%1” in the background; see Downloads.</source>
        <translation>«%1» сохраняется в фоне; см. «Загрузки».</translation>
    </message>
    <message>
        <source>This programme is already on its way to Downloads.</source>
        <translation>Эта передача уже загружается в «Загрузки».</translation>
    </message>
    <message>
        <source>"%1" is scheduled to record at %2. Recordings only run while Pelicore is open. Close anyway?</source>
        <translation>Запись «%1» запланирована на %2. Записи идут, только пока Pelicore открыт. Всё равно закрыть?</translation>
    </message>
    <message>
        <source>%1 recordings are scheduled in the next %2 hours, the first "%3" at %4. Recordings only run while Pelicore is open. Close anyway?</source>
        <translation>Записей, запланированных на ближайшие %2 ч: %1, первая — «%3» в %4. Записи идут, только пока Pelicore открыт. Всё равно закрыть?</translation>
    </message>
</context>
<context>
    <name>DownloadsScreen</name>
    <message>
        <source>Downloads</source>
        <translation>Загрузки</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>Открыть папку</translation>
    </message>
    <message>
        <source>Nothing saved yet</source>
        <translation>Пока ничего не сохранено</translation>
    </message>
    <message>
        <source>In Movies, hover a poster and click its download arrow, right-click it and choose Download, or press D with it selected. In a series, use the arrow beside an episode. Saved titles appear here and play even when the service is slow or down.</source>
        <translation>В разделе «Фильмы» наведите указатель на постер и нажмите стрелку загрузки, либо щёлкните правой кнопкой и выберите «Скачать», либо нажмите D на выбранном постере. В сериале нажмите стрелку рядом с серией. Сохранённое появляется здесь и воспроизводится, даже когда сервис медленный или недоступен.</translation>
    </message>
    <message>
        <source>Files are kept in %1</source>
        <translation>Файлы хранятся в %1</translation>
    </message>
    <message>
        <source>Delete this download?</source>
        <translation>Удалить эту загрузку?</translation>
    </message>
    <message>
        <source>Keep</source>
        <translation>Оставить</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
</context>
<context>
    <name>EpisodeRow</name>
    <message>
        <source>Saved in Downloads</source>
        <translation>Сохранено в загрузках</translation>
    </message>
    <message>
        <source>Download to this PC</source>
        <translation>Скачать на этот компьютер</translation>
    </message>
    <message>
        <source>✓ Watched</source>
        <translation>✓ Просмотрено</translation>
    </message>
</context>
<context>
    <name>Failure</name>
    <message>
        <source>Something went wrong. Try again.</source>
        <translation>Что-то пошло не так. Попробуйте ещё раз.</translation>
    </message>
</context>
<context>
    <name>Favorites</name>
    <message>
        <source>★ Favorites</source>
        <translation>★ Избранное</translation>
    </message>
    <message>
        <source>↺ Recently watched</source>
        <translation>↺ Недавно смотрели</translation>
    </message>
</context>
<context>
    <name>ForgetServiceDialog</name>
    <message>
        <source>Remove service?</source>
        <translation>Удалить сервис?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
</context>
<context>
    <name>Guide</name>
    <message>
        <source>All Channels</source>
        <translation>Все каналы</translation>
    </message>
    <message>
        <source>Guide not available</source>
        <translation>Телегид недоступен</translation>
    </message>
    <message>
        <source>No information</source>
        <translation>Нет сведений</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>Загрузка…</translation>
    </message>
    <message>
        <source>This programme is no longer in the archive.</source>
        <translation>Этой передачи больше нет в архиве.</translation>
    </message>
    <message>
        <source>This channel keeps no recordings.</source>
        <translation>Этот канал не хранит записей.</translation>
    </message>
    <message>
        <source>Reminder set: %1 at %2.</source>
        <translation>Напоминание: %1 в %2.</translation>
    </message>
    <message>
        <source>Reminder removed.</source>
        <translation>Напоминание удалено.</translation>
    </message>
    <message>
        <source>The channel of this reminder is no longer offered.</source>
        <translation>Канал этого напоминания больше не доступен.</translation>
    </message>
</context>
<context>
    <name>GuideRecordChoice</name>
    <message>
        <source>Record</source>
        <translation>Запись</translation>
    </message>
    <message>
        <source>OK: choose   ·   Back: close</source>
        <translation>OK: выбрать   ·   Назад: закрыть</translation>
    </message>
</context>
<context>
    <name>GuideRecorder</name>
    <message>
        <source>Don't record it</source>
        <translation>Не записывать</translation>
    </message>
    <message>
        <source>Record it: %1 – %2</source>
        <translation>Записать: %1 – %2</translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation>Остановить запись</translation>
    </message>
    <message>
        <source>Until it ends (%1)</source>
        <translation>До конца передачи (%1)</translation>
    </message>
    <message>
        <source>Until I stop it</source>
        <translation>Пока я не остановлю</translation>
    </message>
    <message>
        <source>30 min</source>
        <translation>30 мин</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 час</translation>
    </message>
    <message>
        <source>2 hours</source>
        <translation>2 часа</translation>
    </message>
    <message>
        <source>Only a programme on air or still to come can be recorded.</source>
        <translation>Записать можно только передачу, которая идёт сейчас или ещё будет.</translation>
    </message>
    <message>
        <source>Recording stopped; it is kept in Downloads.</source>
        <translation>Запись остановлена; она сохранена в «Загрузках».</translation>
    </message>
    <message>
        <source>%1 will not be recorded.</source>
        <translation>«%1» не будет записана.</translation>
    </message>
    <message>
        <source>This programme could not be set to record.</source>
        <translation>Не удалось запланировать запись этой передачи.</translation>
    </message>
    <message>
        <source>Recording %1 until %2; it is kept in Downloads.</source>
        <translation>Идёт запись «%1» до %2; она сохранится в «Загрузках».</translation>
    </message>
    <message>
        <source>%1 will be recorded from %2. Pelicore must be open then.</source>
        <translation>«%1» будет записана с %2. Pelicore в это время должен быть открыт.</translation>
    </message>
    <message>
        <source>Recording %1; it is kept in Downloads.</source>
        <translation>Идёт запись «%1»; она сохранится в «Загрузках».</translation>
    </message>
</context>
<context>
    <name>GuideScreen</name>
    <message>
        <source>TV GUIDE</source>
        <translation>ТЕЛЕГИД</translation>
    </message>
    <message>
        <source>OK: watch live</source>
        <translation>OK: смотреть в эфире</translation>
    </message>
    <message>
        <source>OK: watch from the archive</source>
        <translation>OK: смотреть из архива</translation>
    </message>
    <message>
        <source>OK: remove the reminder</source>
        <translation>OK: убрать напоминание</translation>
    </message>
    <message>
        <source>OK: remind me when it starts</source>
        <translation>OK: напомнить о начале</translation>
    </message>
    <message>
        <source>Home: back to now   ·   Green: categories   ·   Page Up/Down: a screen of channels</source>
        <translation>Home: к текущему времени   ·   Зелёная: категории   ·   Page Up/Down: экран каналов</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>Загрузка…</translation>
    </message>
    <message>
        <source>Now: %1</source>
        <translation>Сейчас: %1</translation>
    </message>
    <message>
        <source>Next: %1</source>
        <translation>Далее: %1</translation>
    </message>
    <message>
        <source>R: record</source>
        <translation>R: записать</translation>
    </message>
    <message>
        <source>R: stop recording</source>
        <translation>R: остановить запись</translation>
    </message>
    <message>
        <source>Set to record · R: cancel it</source>
        <translation>Запись запланирована · R: отменить</translation>
    </message>
</context>
<context>
    <name>HeroPlay</name>
    <message>
        <source>Play</source>
        <translation>Смотреть</translation>
    </message>
</context>
<context>
    <name>Home</name>
    <message>
        <source>%1 min left</source>
        <translation>осталось %1 мин</translation>
    </message>
</context>
<context>
    <name>HomeFeed</name>
    <message>
        <source>Retry</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>No favourite channels yet</source>
        <translation>Избранных каналов пока нет</translation>
    </message>
    <message>
        <source>Open Live TV, highlight a channel and press ★ (the red key) to keep it here.</source>
        <translation>Откройте «ТВ-каналы», выделите канал и нажмите ★ (красная кнопка), чтобы он появился здесь.</translation>
    </message>
    <message>
        <source>Go to Live TV</source>
        <translation>К ТВ-каналам</translation>
    </message>
    <message>
        <source>LIVE</source>
        <translation>ЭФИР</translation>
    </message>
    <message>
        <source>Channel %1</source>
        <translation>Канал %1</translation>
    </message>
</context>
<context>
    <name>InProgressSection</name>
    <message>
        <source>In progress</source>
        <translation>Идёт</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Пауза</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Продолжить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>LiveTvWide</name>
    <message>
        <source>LIVE TV</source>
        <translation>ТВ-КАНАЛЫ</translation>
    </message>
    <message>
        <source>Search Live TV…</source>
        <translation>Поиск каналов…</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>No channels in this category</source>
        <translation>В этой категории нет каналов</translation>
    </message>
    <message>
        <source>Choose another category</source>
        <translation>Выберите другую категорию</translation>
    </message>
    <message>
        <source>LIVE</source>
        <translation>ЭФИР</translation>
    </message>
    <message>
        <source>Channel %1</source>
        <translation>Канал %1</translation>
    </message>
    <message>
        <source>★  Added “%1” to Favorites</source>
        <translation>★  «%1» добавлен в избранное</translation>
    </message>
    <message>
        <source>Removed “%1” from Favorites</source>
        <translation>«%1» удалён из избранного</translation>
    </message>
    <message>
        <source>TV guide</source>
        <translation>Телегид</translation>
    </message>
</context>
<context>
    <name>LoginController</name>
    <message>
        <source>The service could not be saved. Check that the disk is writable and try again.</source>
        <translation>Не удалось сохранить сервис. Проверьте, доступен ли диск для записи, и попробуйте снова.</translation>
    </message>
</context>
<context>
    <name>LoginScreen</name>
    <message>
        <source>Back</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>EDIT SERVICE</source>
        <translation>ИЗМЕНИТЬ СЕРВИС</translation>
    </message>
    <message>
        <source>CONNECT TO YOUR SERVICE</source>
        <translation>ПОДКЛЮЧИТЕСЬ К СВОЕМУ СЕРВИСУ</translation>
    </message>
    <message>
        <source>SAVE</source>
        <translation>СОХРАНИТЬ</translation>
    </message>
    <message>
        <source>CONNECT</source>
        <translation>ПОДКЛЮЧИТЬ</translation>
    </message>
    <message>
        <source>Choose a playlist file</source>
        <translation>Выбрать файл плейлиста</translation>
    </message>
    <message>
        <source>Playlists (*.m3u *.m3u8)</source>
        <translation>Плейлисты (*.m3u *.m3u8)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Все файлы (*)</translation>
    </message>
    <message>
        <source>Generate MAC</source>
        <translation>Создать MAC</translation>
    </message>
    <message>
        <source>Required</source>
        <translation>Обязательно</translation>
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
        <translation>ТВ-каналы</translation>
    </message>
    <message>
        <source>Movies</source>
        <translation>Фильмы</translation>
    </message>
    <message>
        <source>Series</source>
        <translation>Сериалы</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
</context>
<context>
    <name>PinDialog</name>
    <message>
        <source>New PIN</source>
        <translation>Новый PIN</translation>
    </message>
    <message>
        <source>Choose a 4-digit PIN.</source>
        <translation>Придумайте PIN из 4 цифр.</translation>
    </message>
    <message>
        <source>Confirm PIN</source>
        <translation>Подтвердите PIN</translation>
    </message>
    <message>
        <source>Enter the same PIN again.</source>
        <translation>Введите тот же PIN ещё раз.</translation>
    </message>
    <message>
        <source>Wrong PIN. Try again.</source>
        <translation>Неверный PIN. Попробуйте ещё раз.</translation>
    </message>
    <message>
        <source>"%1" is locked by parental control.</source>
        <translation>«%1» заблокирована родительским контролем.</translation>
    </message>
    <message>
        <source>Enter PIN</source>
        <translation>Введите PIN</translation>
    </message>
</context>
<context>
    <name>PinDialogView</name>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>Player</name>
    <message>
        <source>Video cannot be played because the libmpv library could not be loaded.</source>
        <translation>Видео не воспроизводится: не удалось загрузить библиотеку libmpv.</translation>
    </message>
    <message>
        <source>Video cannot be played because the video player could not be started.</source>
        <translation>Видео не воспроизводится: не удалось запустить видеоплеер.</translation>
    </message>
    <message>
        <source>This did not start.

No video arrived before the timeout. The line may be in use on another device, or the video server is not responding from this network. Tap Retry.</source>
        <translation>Воспроизведение не началось.

Видео не пришло вовремя. Возможно, подписка используется на другом устройстве или видеосервер не отвечает из этой сети. Нажмите «Повторить».</translation>
    </message>
    <message>
        <source>The video server refused this stream (403).

The link was minted for a different device or has expired. Tap Retry.</source>
        <translation>Видеосервер отклонил этот поток (403).

Ссылка выдана для другого устройства или устарела. Нажмите «Повторить».</translation>
    </message>
    <message>
        <source>The video server has no file for this title (404).

That is a gap in the provider catalogue, not a fault here.</source>
        <translation>На видеосервере нет файла для этого фильма (404).

Это пробел в каталоге провайдера, а не ошибка здесь.</translation>
    </message>
    <message>
        <source>Couldn't load catch-up. Tap Retry.</source>
        <translation>Не удалось загрузить архив. Нажмите «Повторить».</translation>
    </message>
    <message>
        <source>The stream stopped and did not come back.

The video server stopped sending; a fresh link did not help. Tap Retry.</source>
        <translation>Поток прервался и не восстановился.

Видеосервер перестал передавать; новая ссылка не помогла. Нажмите «Повторить».</translation>
    </message>
    <message>
        <source>Could not reach %1.

The portal accepted this title and handed back a valid link, so the subscription is fine — the video server itself is not responding from this network. Live TV uses a different server and may still work.

If the same title plays on another connection, this network is blocking the video server.</source>
        <translation>Не удалось связаться: %1.

Портал принял этот фильм и выдал рабочую ссылку, значит подписка в порядке — сам видеосервер не отвечает из этой сети. Эфирное ТВ идёт через другой сервер и может работать.

Если этот же фильм играет через другое подключение, эта сеть блокирует видеосервер.</translation>
    </message>
    <message>
        <source>the stream server</source>
        <translation>сервер потока</translation>
    </message>
    <message>
        <source>Recording stopped; it is kept in Downloads</source>
        <translation>Запись остановлена; она сохранена в загрузках</translation>
    </message>
    <message>
        <source>The video server is failing (%1).

That is the provider's server, not this device or network. Try again in a little while.</source>
        <translation>Видеосервер даёт сбой (%1).

Это сервер провайдера, а не это устройство или сеть. Попробуйте чуть позже.</translation>
    </message>
    <message>
        <source>No channel %1</source>
        <translation>Нет канала %1</translation>
    </message>
    <message>
        <source>Couldn't switch to %1 — check the connection</source>
        <translation>Не удалось переключиться на %1 — проверьте подключение</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Вписать</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>Заполнить</translation>
    </message>
    <message>
        <source>Stretch</source>
        <translation>Растянуть</translation>
    </message>
    <message>
        <source>This stream has no other audio or subtitles</source>
        <translation>В этом потоке нет других звуковых дорожек и субтитров</translation>
    </message>
    <message>
        <source>Track %1</source>
        <translation>Дорожка %1</translation>
    </message>
    <message>
        <source>Subtitles off</source>
        <translation>Субтитры выключены</translation>
    </message>
</context>
<context>
    <name>PlayerController</name>
    <message>
        <source>Now: %1</source>
        <translation>Сейчас: %1</translation>
    </message>
    <message>
        <source>CH %1</source>
        <translation>К %1</translation>
    </message>
</context>
<context>
    <name>PlayerExtraButtons</name>
    <message>
        <source>Audio and subtitles</source>
        <translation>Звук и субтитры</translation>
    </message>
    <message>
        <source>Picture: %1</source>
        <translation>Изображение: %1</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Скорость</translation>
    </message>
    <message>
        <source>Stream information</source>
        <translation>Сведения о потоке</translation>
    </message>
</context>
<context>
    <name>PlayerScreen</name>
    <message>
        <source>Catch-up</source>
        <translation>Архив</translation>
    </message>
    <message>
        <source>LIVE</source>
        <translation>ЭФИР</translation>
    </message>
    <message>
        <source>Tap LIVE to jump to the live edge</source>
        <translation>Нажмите «ЭФИР», чтобы вернуться в прямой эфир</translation>
    </message>
    <message>
        <source>GO LIVE</source>
        <translation>В ЭФИР</translation>
    </message>
    <message>
        <source>Channel %1</source>
        <translation>Канал %1</translation>
    </message>
    <message>
        <source>Playback failed</source>
        <translation>Не удалось воспроизвести</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Неизвестная ошибка</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>TV guide</source>
        <translation>Телегид</translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation>Остановить запись</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Запись</translation>
    </message>
    <message>
        <source>Reconnecting… (attempt %1 of %2)</source>
        <translation>Переподключение… (попытка %1 из %2)</translation>
    </message>
    <message>
        <source>Pause a download</source>
        <translation>Приостановить загрузку</translation>
    </message>
</context>
<context>
    <name>Rail</name>
    <message>
        <source>Favorite Channels</source>
        <translation>Избранное</translation>
    </message>
    <message>
        <source>Recently watched</source>
        <translation>Недавно смотрели</translation>
    </message>
</context>
<context>
    <name>RecordChoice</name>
    <message>
        <source>Until I stop it</source>
        <translation>Пока я не остановлю</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 мин</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 час</translation>
    </message>
    <message>
        <source>%1 hours</source>
        <translation>%1 ч</translation>
    </message>
    <message>
        <source>Record this channel</source>
        <translation>Записать этот канал</translation>
    </message>
</context>
<context>
    <name>ReminderNotice</name>
    <message>
        <source>Reminder</source>
        <translation>Напоминание</translation>
    </message>
    <message>
        <source>Switch to the channel</source>
        <translation>Переключиться на канал</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>ResumeQuestion</name>
    <message>
        <source>You stopped this part way through.</source>
        <translation>Вы остановились на середине.</translation>
    </message>
    <message>
        <source>Start over</source>
        <translation>Начать сначала</translation>
    </message>
</context>
<context>
    <name>Search</name>
    <message>
        <source>Channels</source>
        <translation>Каналы</translation>
    </message>
    <message>
        <source>Movies</source>
        <translation>Фильмы</translation>
    </message>
    <message>
        <source>Series</source>
        <translation>Сериалы</translation>
    </message>
    <message>
        <source>Later today</source>
        <translation>Позже сегодня</translation>
    </message>
    <message>
        <source>Type to search channels, movies and series.</source>
        <translation>Введите текст для поиска каналов, фильмов и сериалов.</translation>
    </message>
    <message>
        <source>Nothing found for “%1”.</source>
        <translation>По запросу «%1» ничего не найдено.</translation>
    </message>
    <message>
        <source>Reminder set: %1 at %2.</source>
        <translation>Напоминание: %1 в %2.</translation>
    </message>
    <message>
        <source>Reminder removed.</source>
        <translation>Напоминание удалено.</translation>
    </message>
</context>
<context>
    <name>SearchScreen</name>
    <message>
        <source>SEARCH</source>
        <translation>ПОИСК</translation>
    </message>
    <message>
        <source>Channels, movies, series…</source>
        <translation>Каналы, фильмы, сериалы…</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Повторить</translation>
    </message>
</context>
<context>
    <name>Series</name>
    <message>
        <source>Every episode of this season is saved or on its way already.</source>
        <translation>Все серии этого сезона уже сохранены или загружаются.</translation>
    </message>
    <message numerus="yes">
        <source>%n episode(s) downloading in the background; see Downloads.</source>
        <translation>
            <numerusform>%n серия загружается в фоне; см. «Загрузки».</numerusform>
            <numerusform>%n серии загружаются в фоне; см. «Загрузки».</numerusform>
            <numerusform>%n серий загружаются в фоне; см. «Загрузки».</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SeriesDetailScreen</name>
    <message>
        <source>Back</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>No episodes found</source>
        <translation>Серии не найдены</translation>
    </message>
    <message>
        <source>The provider lists this title but has no seasons or episodes under it yet. Try again later.</source>
        <translation>Провайдер указывает этот сериал, но сезонов и серий в нём пока нет. Попробуйте позже.</translation>
    </message>
    <message>
        <source>Nothing here yet</source>
        <translation>Здесь пока пусто</translation>
    </message>
    <message>
        <source>The provider has no episodes uploaded for this season yet. Pick another season above.</source>
        <translation>Провайдер ещё не загрузил серии этого сезона. Выберите другой сезон выше.</translation>
    </message>
    <message>
        <source>Season %1</source>
        <translation>Сезон %1</translation>
    </message>
    <message>
        <source>No episodes</source>
        <translation>Нет серий</translation>
    </message>
    <message numerus="yes">
        <source>%n episode(s)</source>
        <translation>
            <numerusform>%n серия</numerusform>
            <numerusform>%n серии</numerusform>
            <numerusform>%n серий</numerusform>
        </translation>
    </message>
    <message>
        <source>Season %1 · Episode %2 · %3</source>
        <translation>Сезон %1 · Серия %2 · %3</translation>
    </message>
    <message>
        <source>Season %1 · Episode %2</source>
        <translation>Сезон %1 · Серия %2</translation>
    </message>
    <message>
        <source>Download season</source>
        <translation>Загрузить сезон</translation>
    </message>
</context>
<context>
    <name>Service</name>
    <message>
        <source>Portal returned no stream URL.</source>
        <translation>Портал не вернул адрес потока.</translation>
    </message>
    <message>
        <source>Provider couldn't start this item (%1). The VOD server may be down — try again later.</source>
        <translation>Провайдер не смог запустить это видео (%1). Возможно, сервер VOD недоступен — попробуйте позже.</translation>
    </message>
    <message>
        <source>This item has no stream command.</source>
        <translation>У этого элемента нет команды потока.</translation>
    </message>
    <message>
        <source>Portal not initialised.</source>
        <translation>Портал не инициализирован.</translation>
    </message>
    <message>
        <source>Portal did not respond. Check the URL.</source>
        <translation>Портал не отвечает. Проверьте адрес.</translation>
    </message>
    <message>
        <source>The portal's answer is too large to load.</source>
        <translation>Ответ портала слишком велик для загрузки.</translation>
    </message>
    <message>
        <source>Network error: %1</source>
        <translation>Ошибка сети: %1</translation>
    </message>
    <message>
        <source>Empty response from portal.</source>
        <translation>Пустой ответ портала.</translation>
    </message>
    <message>
        <source>This MAC is not activated on the portal.
Ask your provider to activate:  %1</source>
        <translation>Этот MAC не активирован на портале.
Попросите провайдера активировать:  %1</translation>
    </message>
    <message>
        <source>Portal rejected this MAC (HTTP %1).</source>
        <translation>Портал отклонил этот MAC (HTTP %1).</translation>
    </message>
    <message>
        <source>Portal returned HTTP %1.</source>
        <translation>Портал ответил HTTP %1.</translation>
    </message>
    <message>
        <source>Unexpected response from portal.</source>
        <translation>Неожиданный ответ портала.</translation>
    </message>
    <message>
        <source>Could not reach the portal. Check the URL format.</source>
        <translation>Не удалось связаться с порталом. Проверьте формат адреса.</translation>
    </message>
    <message>
        <source>This MAC is not authorised on the portal.</source>
        <translation>Этот MAC не авторизован на портале.</translation>
    </message>
    <message>
        <source>Portal did not accept this device.</source>
        <translation>Портал не принял это устройство.</translation>
    </message>
    <message>
        <source>The MAC address must be six pairs of hex digits, like 00:1A:79:12:34:56.</source>
        <translation>MAC-адрес должен состоять из шести пар шестнадцатеричных цифр, например 00:1A:79:12:34:56.</translation>
    </message>
    <message>
        <source>Server returned HTTP %1.</source>
        <translation>Сервер ответил HTTP %1.</translation>
    </message>
    <message>
        <source>Account is %1.</source>
        <translation>Статус аккаунта: %1.</translation>
    </message>
    <message>
        <source>This kind of service is not supported by this version of Pelicore.</source>
        <translation>Этот вид сервиса не поддерживается этой версией Pelicore.</translation>
    </message>
    <message>
        <source>Server did not respond. Check your connection.</source>
        <translation>Сервер не отвечает. Проверьте подключение.</translation>
    </message>
    <message>
        <source>Empty response from server.</source>
        <translation>Пустой ответ сервера.</translation>
    </message>
    <message>
        <source>Unexpected response from server.</source>
        <translation>Неожиданный ответ сервера.</translation>
    </message>
    <message>
        <source>Invalid server response.</source>
        <translation>Неверный ответ сервера.</translation>
    </message>
    <message>
        <source>The server's answer is too large to load.</source>
        <translation>Ответ сервера слишком велик для загрузки.</translation>
    </message>
    <message>
        <source>Invalid username or password.</source>
        <translation>Неверное имя пользователя или пароль.</translation>
    </message>
    <message>
        <source>The connection to the server was closed.</source>
        <translation>Соединение с сервером закрыто.</translation>
    </message>
    <message>
        <source>Not connected to a service. Sign in and try again.</source>
        <translation>Нет подключения к сервису. Войдите и попробуйте снова.</translation>
    </message>
    <message>
        <source>The portal signed this device out (another device may be using this MAC). Try again in a moment, or stop the other device.</source>
        <translation>Портал отключил это устройство (возможно, этот MAC использует другое устройство). Попробуйте снова через минуту или выключите другое устройство.</translation>
    </message>
    <message>
        <source>This address did not return an M3U playlist.</source>
        <translation>По этому адресу нет M3U-плейлиста.</translation>
    </message>
    <message>
        <source>This channel has no recorded programmes.</source>
        <translation>У этого канала нет записанных передач.</translation>
    </message>
    <message>
        <source>The playlist file could not be opened.</source>
        <translation>Не удалось открыть файл плейлиста.</translation>
    </message>
    <message>
        <source>The playlist is too large to open (more than %1 MB).</source>
        <translation>Плейлист слишком велик (больше %1 МБ).</translation>
    </message>
    <message>
        <source>The playlist is damaged and could not be read.</source>
        <translation>Плейлист повреждён и не читается.</translation>
    </message>
    <message>
        <source>The playlist is too large to open (more than %1 entries).</source>
        <translation>Плейлист слишком велик (больше %1 записей).</translation>
    </message>
    <message>
        <source>The playlist is too large to open (more than %1 million characters of names and addresses).</source>
        <translation>Плейлист слишком велик (больше %1 млн символов названий и адресов).</translation>
    </message>
    <message>
        <source>Only web addresses (http, https) and local files can be opened.</source>
        <translation>Открыть можно только веб-адреса (http, https) и локальные файлы.</translation>
    </message>
    <message>
        <source>The guide file could not be found.</source>
        <translation>Файл телегида не найден.</translation>
    </message>
    <message>
        <source>The playlist file could not be found.</source>
        <translation>Файл плейлиста не найден.</translation>
    </message>
    <message>
        <source>The guide could not be saved. Check that the disk is writable.</source>
        <translation>Не удалось сохранить телегид. Проверьте, что диск доступен для записи.</translation>
    </message>
    <message>
        <source>The playlist could not be saved. Check that the disk is writable.</source>
        <translation>Не удалось сохранить плейлист. Проверьте, что диск доступен для записи.</translation>
    </message>
    <message>
        <source>The guide is too large to download (more than %1 MB).</source>
        <translation>Телегид слишком велик для загрузки (больше %1 МБ).</translation>
    </message>
    <message>
        <source>The playlist is too large to download (more than %1 MB).</source>
        <translation>Плейлист слишком велик для загрузки (больше %1 МБ).</translation>
    </message>
    <message>
        <source>The guide address returned HTTP %1.</source>
        <translation>Адрес телегида ответил HTTP %1.</translation>
    </message>
    <message>
        <source>The playlist address returned HTTP %1.</source>
        <translation>Адрес плейлиста ответил HTTP %1.</translation>
    </message>
    <message>
        <source>The guide could not be downloaded. Check the address and your connection.</source>
        <translation>Не удалось загрузить телегид. Проверьте адрес и подключение.</translation>
    </message>
    <message>
        <source>The playlist could not be downloaded. Check the address and your connection.</source>
        <translation>Не удалось загрузить плейлист. Проверьте адрес и подключение.</translation>
    </message>
    <message>
        <source>The playlist has no channels or videos.</source>
        <translation>В плейлисте нет каналов и видео.</translation>
    </message>
    <message>
        <source>The playlist's guide address is not a web address, so it was not opened.</source>
        <translation>Адрес телегида в плейлисте не является веб-адресом; он не открыт.</translation>
    </message>
    <message>
        <source>The guide file could not be opened.</source>
        <translation>Не удалось открыть файл телегида.</translation>
    </message>
    <message>
        <source>The guide is too large to read (more than %1 MB).</source>
        <translation>Телегид слишком велик для чтения (больше %1 МБ).</translation>
    </message>
    <message>
        <source>The guide is too large to read (%1).</source>
        <translation>Телегид слишком велик для чтения (%1).</translation>
    </message>
    <message>
        <source>The guide could not be read: %1.</source>
        <translation>Не удалось прочитать телегид: %1.</translation>
    </message>
    <message>
        <source>The guide could not be read.</source>
        <translation>Не удалось прочитать телегид.</translation>
    </message>
    <message>
        <source>more than %1 programmes</source>
        <translation>больше %1 передач</translation>
    </message>
    <message>
        <source>a text or tag longer than %1 MB</source>
        <translation>текст или тег длиннее %1 МБ</translation>
    </message>
    <message>
        <source>The portal connection was closed.</source>
        <translation>Соединение с порталом закрыто.</translation>
    </message>
    <message>
        <source>The portal has no recording of this programme.</source>
        <translation>На портале нет записи этой передачи.</translation>
    </message>
    <message>
        <source>This title won't start — the provider's video server returned nothing for it. Live TV works; try another title or try again later.</source>
        <translation>Этот фильм не запускается — видеосервер провайдера ничего не вернул. Эфирное ТВ работает; попробуйте другой фильм или позже.</translation>
    </message>
    <message>
        <source>This episode won't start — the provider's video server returned nothing for it. Try another episode or try again later.</source>
        <translation>Эта серия не запускается — видеосервер провайдера ничего не вернул. Попробуйте другую серию или позже.</translation>
    </message>
    <message>
        <source>The portal is busy right now (too many requests). Please wait a minute and press Connect again.</source>
        <translation>Портал сейчас перегружен (слишком много запросов). Подождите минуту и снова нажмите «Подключить».</translation>
    </message>
    <message>
        <source>Portal answered: "%1"</source>
        <translation>Ответ портала: «%1»</translation>
    </message>
</context>
<context>
    <name>ServiceCard</name>
    <message>
        <source>Edit</source>
        <translation>Изменить</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
</context>
<context>
    <name>ServiceKind</name>
    <message>
        <source>M3U playlist</source>
        <translation>Плейлист M3U</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>how the service is listed</source>
        <translation>как показывать сервис в списке</translation>
    </message>
    <message>
        <source>Playlist address</source>
        <translation>Адрес плейлиста</translation>
    </message>
    <message>
        <source>http://… or a file on this computer</source>
        <translation>http://… или файл на этом компьютере</translation>
    </message>
    <message>
        <source>Guide address (optional)</source>
        <translation>Адрес телепрограммы (необязательно)</translation>
    </message>
    <message>
        <source>XMLTV; blank = the one the playlist names</source>
        <translation>XMLTV; пусто = указанный в плейлисте</translation>
    </message>
    <message>
        <source>Portal / MAC</source>
        <translation>Портал / MAC</translation>
    </message>
    <message>
        <source>Portal URL</source>
        <translation>Адрес портала</translation>
    </message>
    <message>
        <source>http://host:port/c/</source>
        <translation>http://host:port/c/</translation>
    </message>
    <message>
        <source>MAC Address</source>
        <translation>MAC-адрес</translation>
    </message>
    <message>
        <source>00:1A:79:xx:xx:xx</source>
        <translation>00:1A:79:xx:xx:xx</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>Серийный номер</translation>
    </message>
    <message>
        <source>blank = derive from MAC</source>
        <translation>пусто = вычислить из MAC</translation>
    </message>
    <message>
        <source>Device ID</source>
        <translation>ID устройства</translation>
    </message>
    <message>
        <source>Device ID 2</source>
        <translation>ID устройства 2</translation>
    </message>
    <message>
        <source>blank = derive from serial</source>
        <translation>пусто = вычислить из серийного номера</translation>
    </message>
    <message>
        <source>Signature</source>
        <translation>Подпись</translation>
    </message>
    <message>
        <source>usually blank</source>
        <translation>обычно пусто</translation>
    </message>
    <message>
        <source>Device identity (advanced)</source>
        <translation>Данные устройства (дополнительно)</translation>
    </message>
    <message>
        <source>Hide device identity</source>
        <translation>Скрыть данные устройства</translation>
    </message>
    <message>
        <source>Use the MAC your provider bound to your subscription.</source>
        <translation>Укажите MAC, к которому провайдер привязал вашу подписку.</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Имя пользователя</translation>
    </message>
    <message>
        <source>Server URL</source>
        <translation>Адрес сервера</translation>
    </message>
    <message>
        <source>http://host:port — from your provider</source>
        <translation>http://host:port — от вашего провайдера</translation>
    </message>
    <message>
        <source>from your provider</source>
        <translation>от вашего провайдера</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
</context>
<context>
    <name>ServiceSwitcher</name>
    <message>
        <source>Switch service</source>
        <translation>Сменить сервис</translation>
    </message>
    <message>
        <source>ACTIVE</source>
        <translation>АКТИВЕН</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Изменить</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>ADD SERVICE</source>
        <translation>ДОБАВИТЬ СЕРВИС</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Назад</translation>
    </message>
</context>
<context>
    <name>ServicesScreen</name>
    <message>
        <source>YOUR SERVICES</source>
        <translation>ВАШИ СЕРВИСЫ</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>ADD SERVICE</source>
        <translation>ДОБАВИТЬ СЕРВИС</translation>
    </message>
    <message>
        <source>Forget "%1"? You can add it again later.</source>
        <translation>Забыть «%1»? Его можно добавить снова позже.</translation>
    </message>
</context>
<context>
    <name>SettingRowListModel</name>
    <message>
        <source>Video player</source>
        <translation>Видеоплеер</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>Вид</translation>
    </message>
    <message>
        <source>Classic layout</source>
        <translation>Классический вид</translation>
    </message>
    <message>
        <source>Off = Gold: top menu with Live TV / Movies side by side. On = Classic: a home screen of cards, opened one step at a time.</source>
        <translation>Выкл. = «Золото»: верхнее меню, «ТВ-каналы» и «Фильмы» рядом. Вкл. = «Классика»: главный экран из карточек, открываемых по шагам.</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Предпросмотр</translation>
    </message>
    <message>
        <source>Live preview (Home &amp; Live TV)</source>
        <translation>Предпросмотр (главная и ТВ-каналы)</translation>
    </message>
    <message>
        <source>A channel plays behind Home and beside the Live TV list. Turn OFF if movies won't start on a single-connection line.</source>
        <translation>Канал идёт за главным экраном и рядом со списком каналов. Выключите, если фильмы не запускаются при подписке на одно подключение.</translation>
    </message>
    <message>
        <source>Live TV</source>
        <translation>ТВ-каналы</translation>
    </message>
    <message>
        <source>Channels as a vertical list</source>
        <translation>Каналы вертикальным списком</translation>
    </message>
    <message>
        <source>Off = a rail of cards along the bottom. On = a list down the side, beside the categories.</source>
        <translation>Выкл. = лента карточек внизу. Вкл. = список сбоку, рядом с категориями.</translation>
    </message>
    <message>
        <source>Preview in a window</source>
        <translation>Предпросмотр в окне</translation>
    </message>
    <message>
        <source>Off = the channel plays full-screen behind. On = it plays in a framed window.</source>
        <translation>Выкл. = канал идёт на весь экран позади. Вкл. = канал идёт в рамке.</translation>
    </message>
    <message>
        <source>Parental control</source>
        <translation>Родительский контроль</translation>
    </message>
    <message>
        <source>Lock adult categories</source>
        <translation>Блокировать взрослые категории</translation>
    </message>
    <message>
        <source>Adult categories ask for a PIN, and their titles stay out of All, Favorites and search. Default PIN 8746.</source>
        <translation>Взрослые категории запрашивают PIN, их содержимое не показывается во «Всё», в избранном и в поиске. PIN по умолчанию 8746.</translation>
    </message>
    <message>
        <source>Change PIN</source>
        <translation>Сменить PIN</translation>
    </message>
    <message>
        <source>Enter the current PIN, then the new one twice.</source>
        <translation>Введите текущий PIN, затем дважды новый.</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Оформление</translation>
    </message>
    <message>
        <source>High-contrast chips</source>
        <translation>Контрастные метки</translation>
    </message>
    <message>
        <source>Flat dark chips, white text, inverted highlight. Off = the original neon look.</source>
        <translation>Плоские тёмные метки, белый текст, инверсная подсветка. Выкл. = исходный неоновый стиль.</translation>
    </message>
    <message>
        <source>Video decoding</source>
        <translation>Декодирование видео</translation>
    </message>
    <message>
        <source>Software video decoding</source>
        <translation>Программное декодирование</translation>
    </message>
    <message>
        <source>Decode on the processor instead of the graphics card. Turn ON if video stays black or streams never start on this PC. Uses more CPU. Applies to the next stream.</source>
        <translation>Декодировать на процессоре, а не на видеокарте. Включите, если изображение остаётся чёрным или потоки на этом компьютере не запускаются. Нагружает процессор. Действует со следующего потока.</translation>
    </message>
    <message>
        <source>Auto  (recommended)</source>
        <translation>Авто  (рекомендуется)</translation>
    </message>
    <message>
        <source>Movies use the all-format player; live TV the smooth native player.</source>
        <translation>Фильмы — универсальный плеер, ТВ-каналы — плавный встроенный плеер.</translation>
    </message>
    <message>
        <source>Native player</source>
        <translation>Встроенный плеер</translation>
    </message>
    <message>
        <source>Smoothest, no flicker. Some movies (AC3/DTS/MKV) may not play.</source>
        <translation>Самый плавный, без мерцания. Некоторые фильмы (AC3/DTS/MKV) могут не воспроизводиться.</translation>
    </message>
    <message>
        <source>All-format player</source>
        <translation>Универсальный плеер</translation>
    </message>
    <message>
        <source>Plays virtually any movie. May flicker on low-end boxes.</source>
        <translation>Воспроизводит практически любой фильм. На слабых приставках возможно мерцание.</translation>
    </message>
    <message>
        <source>%1 — OK changes it</source>
        <translation>%1 — OK меняет</translation>
    </message>
    <message>
        <source>Off — OK changes it</source>
        <translation>Выкл. — OK меняет</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Языки</translation>
    </message>
    <message>
        <source>Preferred audio language</source>
        <translation>Предпочитаемый язык звука</translation>
    </message>
    <message>
        <source>Preferred subtitle language</source>
        <translation>Предпочитаемый язык субтитров</translation>
    </message>
</context>
<context>
    <name>SettingsController</name>
    <message>
        <source>ACCOUNT · %1</source>
        <translation>АККАУНТ · %1</translation>
    </message>
    <message>
        <source>The setting could not be saved. Check that the disk is writable and try again.</source>
        <translation>Не удалось сохранить настройку. Проверьте, доступен ли диск для записи, и попробуйте снова.</translation>
    </message>
    <message>
        <source>Enter the PIN to turn the lock off.</source>
        <translation>Введите PIN, чтобы снять блокировку.</translation>
    </message>
    <message>
        <source>Enter PIN</source>
        <translation>Введите PIN</translation>
    </message>
    <message>
        <source>Enter the PIN you use now.</source>
        <translation>Введите текущий PIN.</translation>
    </message>
    <message>
        <source>Current PIN</source>
        <translation>Текущий PIN</translation>
    </message>
    <message>
        <source>The two PINs didn't match.</source>
        <translation>PIN-коды не совпадают.</translation>
    </message>
    <message>
        <source>PIN changed.</source>
        <translation>PIN изменён.</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Applies the next time you start a stream.</source>
        <translation>Действует при следующем запуске потока.</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Готово</translation>
    </message>
</context>
<context>
    <name>SettingsScreen</name>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>SIGN OUT</source>
        <translation>ВЫЙТИ</translation>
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
        <translation>Закрыть Pelicore?</translation>
    </message>
    <message>
        <source>This will close the app.</source>
        <translation>Приложение будет закрыто.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Shut Down</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>SortButton</name>
    <message>
        <source>Sort: %1</source>
        <translation>Сортировка: %1</translation>
    </message>
</context>
<context>
    <name>SortMode</name>
    <message>
        <source>Default</source>
        <translation>По умолчанию</translation>
    </message>
    <message>
        <source>Channel number</source>
        <translation>Номер канала</translation>
    </message>
    <message>
        <source>Name (A–Z)</source>
        <translation>Название (А–Я)</translation>
    </message>
    <message>
        <source>Name (Z–A)</source>
        <translation>Название (Я–А)</translation>
    </message>
    <message>
        <source>Rating (high first)</source>
        <translation>Рейтинг (сначала высокий)</translation>
    </message>
    <message>
        <source>Recently added</source>
        <translation>Недавно добавленные</translation>
    </message>
    <message>
        <source>Oldest first</source>
        <translation>Сначала старые</translation>
    </message>
</context>
<context>
    <name>SortPicker</name>
    <message>
        <source>SORT BY</source>
        <translation>СОРТИРОВКА</translation>
    </message>
</context>
<context>
    <name>SplashScreen</name>
    <message>
        <source>INITIALIZING</source>
        <translation>ЗАПУСК</translation>
    </message>
</context>
<context>
    <name>StreamInfoOverlay</name>
    <message>
        <source>Resolution</source>
        <translation>Разрешение</translation>
    </message>
    <message>
        <source>%1×%2 at %3 fps</source>
        <translation>%1×%2, %3 кадр/с</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Видео</translation>
    </message>
    <message>
        <source>%1, %2 kbit/s</source>
        <translation>%1, %2 кбит/с</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Звук</translation>
    </message>
    <message>
        <source>Decoding</source>
        <translation>Декодирование</translation>
    </message>
    <message>
        <source>Graphics card (%1)</source>
        <translation>Видеокарта (%1)</translation>
    </message>
    <message>
        <source>Processor</source>
        <translation>Процессор</translation>
    </message>
    <message>
        <source>Dropped frames</source>
        <translation>Пропущенные кадры</translation>
    </message>
    <message>
        <source>Buffer</source>
        <translation>Буфер</translation>
    </message>
    <message>
        <source>%1 s ahead (%2 MiB)</source>
        <translation>%1 с вперёд (%2 МиБ)</translation>
    </message>
</context>
<context>
    <name>TopBar</name>
    <message>
        <source>Home</source>
        <translation>Главная</translation>
    </message>
    <message>
        <source>Live TV</source>
        <translation>ТВ-каналы</translation>
    </message>
    <message>
        <source>Movies</source>
        <translation>Фильмы</translation>
    </message>
    <message>
        <source>Series</source>
        <translation>Сериалы</translation>
    </message>
</context>
<context>
    <name>TopBarActions</name>
    <message>
        <source>Downloads</source>
        <translation>Загрузки</translation>
    </message>
    <message>
        <source>Switch service</source>
        <translation>Сменить сервис</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Shut down</source>
        <translation>Выключить</translation>
    </message>
    <message>
        <source>TV guide</source>
        <translation>Телегид</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>Downloads · %1 in progress</source>
        <translation>Загрузки · идёт: %1</translation>
    </message>
</context>
<context>
    <name>TrackPicker</name>
    <message>
        <source>AUDIO AND SUBTITLES</source>
        <translation>ЗВУК И СУБТИТРЫ</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Звук</translation>
    </message>
    <message>
        <source>Subtitles</source>
        <translation>Субтитры</translation>
    </message>
</context>
<context>
    <name>TvField</name>
    <message>
        <source>Required</source>
        <translation>Обязательно</translation>
    </message>
</context>
<context>
    <name>Watch</name>
    <message>
        <source>This download is no longer saved.</source>
        <translation>Эта загрузка больше не сохранена.</translation>
    </message>
    <message>
        <source>This title can no longer be opened.</source>
        <translation>Этот фильм больше не открывается.</translation>
    </message>
</context>
<context>
    <name>WatchSession</name>
    <message>
        <source>Resume from %1</source>
        <translation>Продолжить с %1</translation>
    </message>
</context>
<context>
    <name>WindowControls</name>
    <message>
        <source>Exit full screen (F11)</source>
        <translation>Выйти из полноэкранного режима (F11)</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Свернуть</translation>
    </message>
    <message>
        <source>Restore down</source>
        <translation>Восстановить</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>Развернуть</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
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
        <translation>Свернуть</translation>
    </message>
    <message>
        <source>Restore down</source>
        <translation>Восстановить</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>Развернуть</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
</TS>