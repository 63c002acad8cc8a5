<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>AccountRowListModel</name>
    <message>
        <source>Unlimited</source>
        <translation>[Ûñlîmîtéd~~~~]</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>[Ûšéŕñàmé~~~~]</translation>
    </message>
    <message>
        <source>Expires</source>
        <translation>[Éxpîŕéš~~~]</translation>
    </message>
    <message>
        <source>Connections</source>
        <translation>[Çöññéçtîöñš~~~~~]</translation>
    </message>
    <message>
        <source>Trial</source>
        <translation>[Tŕîàl~~]</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>[Ýéš~~]</translation>
    </message>
    <message>
        <source>No</source>
        <translation>[Ñö~]</translation>
    </message>
    <message>
        <source>Formats</source>
        <translation>[Föŕmàtš~~~]</translation>
    </message>
</context>
<context>
    <name>AppFrame</name>
    <message>
        <source>Close Pelicore?</source>
        <translation>[Çlöšé~~ Pélîçöŕé~~~~?]</translation>
    </message>
    <message>
        <source>Keep open</source>
        <translation>[Kéép~~ öpéñ~~]</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>[Çlöšé~~]</translation>
    </message>
</context>
<context>
    <name>Catalog</name>
    <message>
        <source>Removed “%1” from Favorites</source>
        <translation>[Ŕémövéd~~~ “%1” fŕöm~~ Fàvöŕîtéš~~~~]</translation>
    </message>
    <message>
        <source>★  Added “%1” to Favorites</source>
        <translation>[★  Àddéd~~ “%1” tö~ Fàvöŕîtéš~~~~~~]</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>[Plàý~~]</translation>
    </message>
    <message>
        <source>Download again</source>
        <translation>[Döwñlöàd~~~~ àgàîñ~~]</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>[Döwñlöàd~~~~]</translation>
    </message>
    <message>
        <source>Remove from Favorites</source>
        <translation>[Ŕémövé~~~ fŕöm~~ Fàvöŕîtéš~~~~]</translation>
    </message>
    <message>
        <source>Add to Favorites</source>
        <translation>[Àdd~~ tö~ Fàvöŕîtéš~~~~]</translation>
    </message>
    <message>
        <source>All Channels</source>
        <translation>[Àll~~ Çhàññélš~~~~]</translation>
    </message>
    <message>
        <source>All Movies</source>
        <translation>[Àll~~ Mövîéš~~~]</translation>
    </message>
    <message>
        <source>All Series</source>
        <translation>[Àll~~ Šéŕîéš~~~]</translation>
    </message>
    <message>
        <source>Nothing matches %1</source>
        <translation>[Ñöthîñg~~~ màtçhéš~~~ %1]</translation>
    </message>
    <message>
        <source>Nothing in this category</source>
        <translation>[Ñöthîñg~~~ îñ~ thîš~~ çàtégöŕý~~~~]</translation>
    </message>
    <message>
        <source>Ch %1</source>
        <translation>[Çh~ %1]</translation>
    </message>
    <message>
        <source>%1 %2 so far</source>
        <translation>[%1 %2 šö~ fàŕ~~]</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>[%1 %2]</translation>
    </message>
    <message>
        <source>%1 of %2 %3</source>
        <translation>[%1 öf~ %2 %3~~]</translation>
    </message>
    <message>
        <source>sorted by %1</source>
        <translation>[šöŕtéd~~~ bý~ %1]</translation>
    </message>
    <message>
        <source>matching %1</source>
        <translation>[màtçhîñg~~~~ %1]</translation>
    </message>
    <message>
        <source>loading more…</source>
        <translation>[löàdîñg~~~ möŕé~~…]</translation>
    </message>
    <message>
        <source>keep going for more</source>
        <translation>[kéép~~ göîñg~~ föŕ~~ möŕé~~]</translation>
    </message>
    <message numerus="yes">
        <source>%n match(es)</source>
        <translation>
            <numerusform>[%n màtçh~~(éš~)]</numerusform>
            <numerusform>[%n màtçh~~(éš~)]</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 of %2 %3 · keep going for more, or search</source>
        <translation>[%1 öf~ %2 %3 · kéép~~ göîñg~~ föŕ~~ möŕé~~, öŕ~ šéàŕçh~~~~~~]</translation>
    </message>
    <message>
        <source>Live TV</source>
        <translation>[Lîvé~~ TV~]</translation>
    </message>
    <message>
        <source>Search %1…</source>
        <translation>[Šéàŕçh~~~ %1…]</translation>
    </message>
    <message>
        <source>Movies</source>
        <translation>[Mövîéš~~~]</translation>
    </message>
    <message>
        <source>Series</source>
        <translation>[Šéŕîéš~~~]</translation>
    </message>
</context>
<context>
    <name>CatalogScaffold</name>
    <message>
        <source>Retry</source>
        <translation>[Ŕétŕý~~]</translation>
    </message>
    <message>
        <source>Choose another category</source>
        <translation>[Çhööšé~~~ àñöthéŕ~~~ çàtégöŕý~~~~]</translation>
    </message>
</context>
<context>
    <name>CatchupSheet</name>
    <message>
        <source>Retry</source>
        <translation>[Ŕétŕý~~]</translation>
    </message>
    <message>
        <source>No recorded programmes available</source>
        <translation>[Ñö~ ŕéçöŕdéd~~~~ pŕögŕàmméš~~~~ àvàîlàblé~~~~]</translation>
    </message>
    <message>
        <source>CATCH-UP · %1</source>
        <translation>[ÇÀTÇH~~-ÛP~ · %1~]</translation>
    </message>
    <message>
        <source>Save to Downloads</source>
        <translation>[Šàvé~~ tö~ Döwñlöàdš~~~~]</translation>
    </message>
</context>
<context>
    <name>Channel</name>
    <message>
        <source>Channel %1</source>
        <translation>[Çhàññél~~~ %1]</translation>
    </message>
    <message>
        <source>Unnamed channel</source>
        <translation>[Ûññàméd~~~ çhàññél~~~]</translation>
    </message>
</context>
<context>
    <name>ChannelNameCard</name>
    <message>
        <source>CH %1</source>
        <translation>[ÇH~ %1]</translation>
    </message>
</context>
<context>
    <name>ClassicLanding</name>
    <message>
        <source>Favorite Channels</source>
        <translation>[Fàvöŕîté~~~~ Çhàññélš~~~~]</translation>
    </message>
    <message>
        <source>Live TV</source>
        <translation>[Lîvé~~ TV~]</translation>
    </message>
    <message>
        <source>Movies</source>
        <translation>[Mövîéš~~~]</translation>
    </message>
    <message>
        <source>Series</source>
        <translation>[Šéŕîéš~~~]</translation>
    </message>
    <message>
        <source>Downloads</source>
        <translation>[Döwñlöàdš~~~~]</translation>
    </message>
</context>
<context>
    <name>ClassicTopBar</name>
    <message>
        <source>Back</source>
        <translation>[Bàçk~~]</translation>
    </message>
</context>
<context>
    <name>ConfirmDialog</name>
    <message>
        <source>Cancel</source>
        <translation>[Çàñçél~~~]</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>[ÖK~]</translation>
    </message>
</context>
<context>
    <name>CopyMacButton</name>
    <message>
        <source>MAC</source>
        <translation>[MÀÇ~~]</translation>
    </message>
    <message>
        <source>Copy MAC address</source>
        <translation>[Çöpý~~ MÀÇ~~ àddŕéšš~~~]</translation>
    </message>
    <message>
        <source>COPIED</source>
        <translation>[ÇÖPÎÉD~~~]</translation>
    </message>
</context>
<context>
    <name>DownloadCard</name>
    <message>
        <source>Play</source>
        <translation>[Plàý~~]</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>[Földéŕ~~~]</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>[Délété~~~]</translation>
    </message>
    <message>
        <source>Show in folder</source>
        <translation>[Šhöw~~ îñ~ földéŕ~~~]</translation>
    </message>
</context>
<context>
    <name>DownloadScreen</name>
    <message>
        <source>ACTIVITY</source>
        <translation>[ÀÇTÎVÎTÝ~~~~]</translation>
    </message>
    <message>
        <source>Stop this download?</source>
        <translation>[Štöp~~ thîš~~ döwñlöàd~~~~?]</translation>
    </message>
    <message>
        <source>The part already saved will be thrown away. You can start it again later.</source>
        <translation>[Thé~~ pàŕt~~ àlŕéàdý~~~ šàvéd~~ wîll~~ bé~ thŕöwñ~~~ àwàý~~. Ýöû~~ çàñ~~ štàŕt~~ ît~ àgàîñ~~ làtéŕ~~.]</translation>
    </message>
    <message>
        <source>Keep downloading</source>
        <translation>[Kéép~~ döwñlöàdîñg~~~~~]</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>[Štöp~~]</translation>
    </message>
    <message>
        <source>Keep downloading in the background to go on watching and browsing  ·  Esc to stop</source>
        <translation>[Kéép~~ döwñlöàdîñg~~~~~ îñ~ thé~~ bàçkgŕöûñd~~~~ tö~ gö~ öñ~ wàtçhîñg~~~~ àñd~~ bŕöwšîñg~~~~  ·  Éšç~~ tö~ štöp~~]</translation>
    </message>
</context>
<context>
    <name>DownloadToggle</name>
    <message>
        <source>Saved in Downloads (click to download again)</source>
        <translation>[Šàvéd~~ îñ~ Döwñlöàdš~~~~ (çlîçk~~ tö~ döwñlöàd~~~~ àgàîñ~~)]</translation>
    </message>
    <message>
        <source>Download to this PC</source>
        <translation>[Döwñlöàd~~~~ tö~ thîš~~ PÇ~]</translation>
    </message>
</context>
<context>
    <name>DownloadsScreen</name>
    <message>
        <source>Downloads</source>
        <translation>[Döwñlöàdš~~~~]</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>[Öpéñ~~ földéŕ~~~]</translation>
    </message>
    <message>
        <source>Nothing saved yet</source>
        <translation>[Ñöthîñg~~~ šàvéd~~ ýét~~]</translation>
    </message>
    <message>
        <source>In Movies, hover a poster and click its download arrow, right-click it and choose Download, or press D with it selected. In a series, use the arrow beside an episode. Saved titles appear here and play even when the service is slow or down.</source>
        <translation>[Îñ~ Mövîéš~~~, hövéŕ~~ à~ pöštéŕ~~~ àñd~~ çlîçk~~ îtš~~ döwñlöàd~~~~ àŕŕöw~~, ŕîght~~-çlîçk~~ ît~ àñd~~ çhööšé~~~ Döwñlöàd~~~~, öŕ~ pŕéšš~~ D~ wîth~~ ît~ šéléçtéd~~~~. Îñ~ à~ šéŕîéš~~~, ûšé~~ thé~~ àŕŕöw~~ béšîdé~~~ àñ~ épîšödé~~~. Šàvéd~~ tîtléš~~~ àppéàŕ~~~ héŕé~~ àñd~~ plàý~~ évéñ~~ whéñ~~ thé~~ šéŕvîçé~~~ îš~ šlöw~~ öŕ~ döwñ~~.]</translation>
    </message>
    <message>
        <source>Files are kept in %1</source>
        <translation>[Fîléš~~ àŕé~~ képt~~ îñ~ %1]</translation>
    </message>
    <message>
        <source>Delete this download?</source>
        <translation>[Délété~~~ thîš~~ döwñlöàd~~~~?]</translation>
    </message>
    <message>
        <source>Keep</source>
        <translation>[Kéép~~]</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>[Délété~~~]</translation>
    </message>
</context>
<context>
    <name>EpisodeRow</name>
    <message>
        <source>Saved in Downloads</source>
        <translation>[Šàvéd~~ îñ~ Döwñlöàdš~~~~]</translation>
    </message>
    <message>
        <source>Download to this PC</source>
        <translation>[Döwñlöàd~~~~ tö~ thîš~~ PÇ~]</translation>
    </message>
</context>
<context>
    <name>Failure</name>
    <message>
        <source>Something went wrong. Try again.</source>
        <translation>[Šöméthîñg~~~~ wéñt~~ wŕöñg~~. Tŕý~~ àgàîñ~~.]</translation>
    </message>
</context>
<context>
    <name>Favorites</name>
    <message>
        <source>★ Favorites</source>
        <translation>[★ Fàvöŕîtéš~~~~]</translation>
    </message>
</context>
<context>
    <name>ForgetServiceDialog</name>
    <message>
        <source>Remove service?</source>
        <translation>[Ŕémövé~~~ šéŕvîçé~~~?]</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>[Çàñçél~~~]</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>[Ŕémövé~~~]</translation>
    </message>
</context>
<context>
    <name>GuideScreen</name>
    <message>
        <source>TV GUIDE</source>
        <translation>[TV~ GÛÎDÉ~~]</translation>
    </message>
    <message>
        <source>OK: watch live</source>
        <translation>[ÖK~: wàtçh~~ lîvé~~]</translation>
    </message>
    <message>
        <source>OK: watch from the archive</source>
        <translation>[ÖK~: wàtçh~~ fŕöm~~ thé~~ àŕçhîvé~~~]</translation>
    </message>
    <message>
        <source>OK: remove the reminder</source>
        <translation>[ÖK~: ŕémövé~~~ thé~~ ŕémîñdéŕ~~~~]</translation>
    </message>
    <message>
        <source>OK: remind me when it starts</source>
        <translation>[ÖK~: ŕémîñd~~~ mé~ whéñ~~ ît~ štàŕtš~~~]</translation>
    </message>
    <message>
        <source>Home: back to now   ·   Green: categories   ·   Page Up/Down: a screen of channels</source>
        <translation>[Hömé~~: bàçk~~ tö~ ñöw~~   ·   Gŕééñ~~: çàtégöŕîéš~~~~   ·   Pàgé~~ Ûp~/Döwñ~~: à~ šçŕééñ~~~ öf~ çhàññélš~~~~~~~~]</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>[Ŕétŕý~~]</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>[Löàdîñg~~~…]</translation>
    </message>
    <message>
        <source>Now: %1</source>
        <translation>[Ñöw~~: %1]</translation>
    </message>
    <message>
        <source>Next: %1</source>
        <translation>[Ñéxt~~: %1]</translation>
    </message>
</context>
<context>
    <name>HeroPlay</name>
    <message>
        <source>Play</source>
        <translation>[Plàý~~]</translation>
    </message>
</context>
<context>
    <name>HomeFeed</name>
    <message>
        <source>Retry</source>
        <translation>[Ŕétŕý~~]</translation>
    </message>
    <message>
        <source>No favourite channels yet</source>
        <translation>[Ñö~ fàvöûŕîté~~~~ çhàññélš~~~~ ýét~~]</translation>
    </message>
    <message>
        <source>Open Live TV, highlight a channel and press ★ (the red key) to keep it here.</source>
        <translation>[Öpéñ~~ Lîvé~~ TV~, hîghlîght~~~~ à~ çhàññél~~~ àñd~~ pŕéšš~~ ★ (thé~~ ŕéd~~ kéý~~) tö~ kéép~~ ît~ héŕé~~.]</translation>
    </message>
    <message>
        <source>Go to Live TV</source>
        <translation>[Gö~ tö~ Lîvé~~ TV~]</translation>
    </message>
    <message>
        <source>LIVE</source>
        <translation>[LÎVÉ~~]</translation>
    </message>
    <message>
        <source>Channel %1</source>
        <translation>[Çhàññél~~~ %1]</translation>
    </message>
</context>
<context>
    <name>InProgressSection</name>
    <message>
        <source>In progress</source>
        <translation>[Îñ~ pŕögŕéšš~~~~]</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>[Pàûšé~~]</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>[Ŕéšûmé~~~]</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>[Çàñçél~~~]</translation>
    </message>
</context>
<context>
    <name>LiveTvWide</name>
    <message>
        <source>LIVE TV</source>
        <translation>[LÎVÉ~~ TV~]</translation>
    </message>
    <message>
        <source>Search Live TV…</source>
        <translation>[Šéàŕçh~~~ Lîvé~~ TV~…]</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>[Ŕétŕý~~]</translation>
    </message>
    <message>
        <source>No channels in this category</source>
        <translation>[Ñö~ çhàññélš~~~~ îñ~ thîš~~ çàtégöŕý~~~~]</translation>
    </message>
    <message>
        <source>Choose another category</source>
        <translation>[Çhööšé~~~ àñöthéŕ~~~ çàtégöŕý~~~~]</translation>
    </message>
    <message>
        <source>LIVE</source>
        <translation>[LÎVÉ~~]</translation>
    </message>
    <message>
        <source>Channel %1</source>
        <translation>[Çhàññél~~~ %1]</translation>
    </message>
    <message>
        <source>★  Added “%1” to Favorites</source>
        <translation>[★  Àddéd~~ “%1” tö~ Fàvöŕîtéš~~~~~~]</translation>
    </message>
    <message>
        <source>Removed “%1” from Favorites</source>
        <translation>[Ŕémövéd~~~ “%1” fŕöm~~ Fàvöŕîtéš~~~~]</translation>
    </message>
    <message>
        <source>TV guide</source>
        <translation>[TV~ gûîdé~~]</translation>
    </message>
</context>
<context>
    <name>LoginController</name>
    <message>
        <source>The service could not be saved. Check that the disk is writable and try again.</source>
        <translation>[Thé~~ šéŕvîçé~~~ çöûld~~ ñöt~~ bé~ šàvéd~~. Çhéçk~~ thàt~~ thé~~ dîšk~~ îš~ wŕîtàblé~~~~ àñd~~ tŕý~~ àgàîñ~~.]</translation>
    </message>
</context>
<context>
    <name>LoginScreen</name>
    <message>
        <source>Back</source>
        <translation>[Bàçk~~]</translation>
    </message>
    <message>
        <source>EDIT SERVICE</source>
        <translation>[ÉDÎT~~ ŠÉŔVÎÇÉ~~~]</translation>
    </message>
    <message>
        <source>CONNECT TO YOUR SERVICE</source>
        <translation>[ÇÖÑÑÉÇT~~~ TÖ~ ÝÖÛŔ~~ ŠÉŔVÎÇÉ~~~]</translation>
    </message>
    <message>
        <source>SAVE</source>
        <translation>[ŠÀVÉ~~]</translation>
    </message>
    <message>
        <source>CONNECT</source>
        <translation>[ÇÖÑÑÉÇT~~~]</translation>
    </message>
    <message>
        <source>Choose a playlist file</source>
        <translation>[Çhööšé~~~ à~ plàýlîšt~~~~ fîlé~~]</translation>
    </message>
    <message>
        <source>Playlists (*.m3u *.m3u8)</source>
        <translation>[Plàýlîštš~~~~ (*.m3u *.m3u8)~~~~]</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>[Àll~~ fîléš~~ (*)]</translation>
    </message>
    <message>
        <source>Generate MAC</source>
        <translation>[Géñéŕàté~~~~ MÀÇ~~]</translation>
    </message>
    <message>
        <source>Required</source>
        <translation>[Ŕéqûîŕéd~~~~]</translation>
    </message>
</context>
<context>
    <name>PelicoreLogo</name>
    <message>
        <source>Pelicore</source>
        <translation>[Pélîçöŕé~~~~]</translation>
    </message>
</context>
<context>
    <name>PhoneShell</name>
    <message>
        <source>Live TV</source>
        <translation>[Lîvé~~ TV~]</translation>
    </message>
    <message>
        <source>Movies</source>
        <translation>[Mövîéš~~~]</translation>
    </message>
    <message>
        <source>Series</source>
        <translation>[Šéŕîéš~~~]</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>[Šéttîñgš~~~~]</translation>
    </message>
</context>
<context>
    <name>PinDialog</name>
    <message>
        <source>New PIN</source>
        <translation>[Ñéw~~ PÎÑ~~]</translation>
    </message>
    <message>
        <source>Choose a 4-digit PIN.</source>
        <translation>[Çhööšé~~~ à~ 4-dîgît~~ PÎÑ~~.]</translation>
    </message>
    <message>
        <source>Confirm PIN</source>
        <translation>[Çöñfîŕm~~~ PÎÑ~~]</translation>
    </message>
    <message>
        <source>Enter the same PIN again.</source>
        <translation>[Éñtéŕ~~ thé~~ šàmé~~ PÎÑ~~ àgàîñ~~.]</translation>
    </message>
    <message>
        <source>Wrong PIN. Try again.</source>
        <translation>[Wŕöñg~~ PÎÑ~~. Tŕý~~ àgàîñ~~.]</translation>
    </message>
    <message>
        <source>"%1" is locked by parental control.</source>
        <translation>["%1" îš~ löçkéd~~~ bý~ pàŕéñtàl~~~~ çöñtŕöl~~~.]</translation>
    </message>
    <message>
        <source>Enter PIN</source>
        <translation>[Éñtéŕ~~ PÎÑ~~]</translation>
    </message>
</context>
<context>
    <name>PinDialogView</name>
    <message>
        <source>Cancel</source>
        <translation>[Çàñçél~~~]</translation>
    </message>
</context>
<context>
    <name>Player</name>
    <message>
        <source>Video cannot be played because the libmpv library could not be loaded.</source>
        <translation>[Vîdéö~~ çàññöt~~~ bé~ plàýéd~~~ béçàûšé~~~ thé~~ lîbmpv~~~ lîbŕàŕý~~~ çöûld~~ ñöt~~ bé~ löàdéd~~~.]</translation>
    </message>
    <message>
        <source>Video cannot be played because the video player could not be started.</source>
        <translation>[Vîdéö~~ çàññöt~~~ bé~ plàýéd~~~ béçàûšé~~~ thé~~ vîdéö~~ plàýéŕ~~~ çöûld~~ ñöt~~ bé~ štàŕtéd~~~.]</translation>
    </message>
</context>
<context>
    <name>PlayerController</name>
    <message>
        <source>Now: %1</source>
        <translation>[Ñöw~~: %1]</translation>
    </message>
    <message>
        <source>CH %1</source>
        <translation>[ÇH~ %1]</translation>
    </message>
</context>
<context>
    <name>PlayerScreen</name>
    <message>
        <source>Catch-up</source>
        <translation>[Çàtçh~~-ûp~]</translation>
    </message>
    <message>
        <source>LIVE</source>
        <translation>[LÎVÉ~~]</translation>
    </message>
    <message>
        <source>Tap LIVE to jump to the live edge</source>
        <translation>[Tàp~~ LÎVÉ~~ tö~ jûmp~~ tö~ thé~~ lîvé~~ édgé~~]</translation>
    </message>
    <message>
        <source>GO LIVE</source>
        <translation>[GÖ~ LÎVÉ~~]</translation>
    </message>
    <message>
        <source>Channel %1</source>
        <translation>[Çhàññél~~~ %1]</translation>
    </message>
    <message>
        <source>Playback failed</source>
        <translation>[Plàýbàçk~~~~ fàîléd~~~]</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>[Ûñkñöwñ~~~ éŕŕöŕ~~]</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>[Ŕétŕý~~]</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>[Bàçk~~]</translation>
    </message>
    <message>
        <source>TV guide</source>
        <translation>[TV~ gûîdé~~]</translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation>[Štöp~~ ŕéçöŕdîñg~~~~]</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>[Ŕéçöŕd~~~]</translation>
    </message>
    <message>
        <source>Reconnecting… (attempt %1 of %2)</source>
        <translation>[Ŕéçöññéçtîñg~~~~~… (àttémpt~~~ %1 öf~ %2)~~]</translation>
    </message>
    <message>
        <source>Pause a download</source>
        <translation>[Pàûšé~~ à~ döwñlöàd~~~~]</translation>
    </message>
</context>
<context>
    <name>Rail</name>
    <message>
        <source>Favorite Channels</source>
        <translation>[Fàvöŕîté~~~~ Çhàññélš~~~~]</translation>
    </message>
</context>
<context>
    <name>RecordChoice</name>
    <message>
        <source>Until I stop it</source>
        <translation>[Ûñtîl~~ Î~ štöp~~ ît~]</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>[%1 mîñ~~]</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>[1 höûŕ~~]</translation>
    </message>
    <message>
        <source>%1 hours</source>
        <translation>[%1 höûŕš~~]</translation>
    </message>
    <message>
        <source>Record this channel</source>
        <translation>[Ŕéçöŕd~~~ thîš~~ çhàññél~~~]</translation>
    </message>
</context>
<context>
    <name>ReminderNotice</name>
    <message>
        <source>Reminder</source>
        <translation>[Ŕémîñdéŕ~~~~]</translation>
    </message>
    <message>
        <source>Switch to the channel</source>
        <translation>[Šwîtçh~~~ tö~ thé~~ çhàññél~~~]</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>[Dîšmîšš~~~]</translation>
    </message>
</context>
<context>
    <name>SearchScreen</name>
    <message>
        <source>SEARCH</source>
        <translation>[ŠÉÀŔÇH~~~]</translation>
    </message>
    <message>
        <source>Channels, movies, series…</source>
        <translation>[Çhàññélš~~~~, mövîéš~~~, šéŕîéš~~~…]</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>[Ŕétŕý~~]</translation>
    </message>
</context>
<context>
    <name>SeriesDetailScreen</name>
    <message>
        <source>Back</source>
        <translation>[Bàçk~~]</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>[Ŕétŕý~~]</translation>
    </message>
    <message>
        <source>No episodes found</source>
        <translation>[Ñö~ épîšödéš~~~~ föûñd~~]</translation>
    </message>
    <message>
        <source>The provider lists this title but has no seasons or episodes under it yet. Try again later.</source>
        <translation>[Thé~~ pŕövîdéŕ~~~~ lîštš~~ thîš~~ tîtlé~~ bût~~ hàš~~ ñö~ šéàšöñš~~~ öŕ~ épîšödéš~~~~ ûñdéŕ~~ ît~ ýét~~. Tŕý~~ àgàîñ~~ làtéŕ~~.]</translation>
    </message>
    <message>
        <source>Nothing here yet</source>
        <translation>[Ñöthîñg~~~ héŕé~~ ýét~~]</translation>
    </message>
    <message>
        <source>The provider has no episodes uploaded for this season yet. Pick another season above.</source>
        <translation>[Thé~~ pŕövîdéŕ~~~~ hàš~~ ñö~ épîšödéš~~~~ ûplöàdéd~~~~ föŕ~~ thîš~~ šéàšöñ~~~ ýét~~. Pîçk~~ àñöthéŕ~~~ šéàšöñ~~~ àbövé~~.]</translation>
    </message>
    <message>
        <source>Season %1</source>
        <translation>[Šéàšöñ~~~ %1]</translation>
    </message>
    <message>
        <source>No episodes</source>
        <translation>[Ñö~ épîšödéš~~~~]</translation>
    </message>
    <message numerus="yes">
        <source>%n episode(s)</source>
        <translation>
            <numerusform>[%n épîšödé~~~(š~)]</numerusform>
            <numerusform>[%n épîšödé~~~(š~)]</numerusform>
        </translation>
    </message>
    <message>
        <source>Season %1 · Episode %2 · %3</source>
        <translation>[Šéàšöñ~~~ %1 · Épîšödé~~~ %2 · %3~~~]</translation>
    </message>
    <message>
        <source>Season %1 · Episode %2</source>
        <translation>[Šéàšöñ~~~ %1 · Épîšödé~~~ %2~]</translation>
    </message>
    <message>
        <source>Download season</source>
        <translation>[Döwñlöàd~~~~ šéàšöñ~~~]</translation>
    </message>
</context>
<context>
    <name>Service</name>
    <message>
        <source>Portal returned no stream URL.</source>
        <translation>[Pöŕtàl~~~ ŕétûŕñéd~~~~ ñö~ štŕéàm~~~ ÛŔL~~.]</translation>
    </message>
    <message>
        <source>Provider couldn't start this item (%1). The VOD server may be down — try again later.</source>
        <translation>[Pŕövîdéŕ~~~~ çöûldñ~~~'t~ štàŕt~~ thîš~~ îtém~~ (%1). Thé~~ VÖD~~ šéŕvéŕ~~~ màý~~ bé~ döwñ~~ — tŕý~~ àgàîñ~~ làtéŕ~~.]</translation>
    </message>
    <message>
        <source>This item has no stream command.</source>
        <translation>[Thîš~~ îtém~~ hàš~~ ñö~ štŕéàm~~~ çömmàñd~~~.]</translation>
    </message>
    <message>
        <source>Portal not initialised.</source>
        <translation>[Pöŕtàl~~~ ñöt~~ îñîtîàlîšéd~~~~~.]</translation>
    </message>
    <message>
        <source>Portal did not respond. Check the URL.</source>
        <translation>[Pöŕtàl~~~ dîd~~ ñöt~~ ŕéšpöñd~~~. Çhéçk~~ thé~~ ÛŔL~~.]</translation>
    </message>
    <message>
        <source>The portal's answer is too large to load.</source>
        <translation>[Thé~~ pöŕtàl~~~'š~ àñšwéŕ~~~ îš~ töö~~ làŕgé~~ tö~ löàd~~.]</translation>
    </message>
    <message>
        <source>Network error: %1</source>
        <translation>[Ñétwöŕk~~~ éŕŕöŕ~~: %1]</translation>
    </message>
    <message>
        <source>Empty response from portal.</source>
        <translation>[Émptý~~ ŕéšpöñšé~~~~ fŕöm~~ pöŕtàl~~~.]</translation>
    </message>
    <message>
        <source>This MAC is not activated on the portal.
Ask your provider to activate:  %1</source>
        <translation>[Thîš~~ MÀÇ~~ îš~ ñöt~~ àçtîvàtéd~~~~ öñ~ thé~~ pöŕtàl~~~.
Àšk~~ ýöûŕ~~ pŕövîdéŕ~~~~ tö~ àçtîvàté~~~~:  %1]</translation>
    </message>
    <message>
        <source>Portal rejected this MAC (HTTP %1).</source>
        <translation>[Pöŕtàl~~~ ŕéjéçtéd~~~~ thîš~~ MÀÇ~~ (HTTP~~ %1).]</translation>
    </message>
    <message>
        <source>Portal returned HTTP %1.</source>
        <translation>[Pöŕtàl~~~ ŕétûŕñéd~~~~ HTTP~~ %1.]</translation>
    </message>
    <message>
        <source>Unexpected response from portal.</source>
        <translation>[Ûñéxpéçtéd~~~~ ŕéšpöñšé~~~~ fŕöm~~ pöŕtàl~~~.]</translation>
    </message>
    <message>
        <source>Could not reach the portal. Check the URL format.</source>
        <translation>[Çöûld~~ ñöt~~ ŕéàçh~~ thé~~ pöŕtàl~~~. Çhéçk~~ thé~~ ÛŔL~~ föŕmàt~~~.]</translation>
    </message>
    <message>
        <source>This MAC is not authorised on the portal.</source>
        <translation>[Thîš~~ MÀÇ~~ îš~ ñöt~~ àûthöŕîšéd~~~~ öñ~ thé~~ pöŕtàl~~~.]</translation>
    </message>
    <message>
        <source>Portal did not accept this device.</source>
        <translation>[Pöŕtàl~~~ dîd~~ ñöt~~ àççépt~~~ thîš~~ dévîçé~~~.]</translation>
    </message>
    <message>
        <source>The MAC address must be six pairs of hex digits, like 00:1A:79:12:34:56.</source>
        <translation>[Thé~~ MÀÇ~~ àddŕéšš~~~ mûšt~~ bé~ šîx~~ pàîŕš~~ öf~ héx~~ dîgîtš~~~, lîké~~ 00:1À~:79:12:34:56.~~~~]</translation>
    </message>
    <message>
        <source>Server returned HTTP %1.</source>
        <translation>[Šéŕvéŕ~~~ ŕétûŕñéd~~~~ HTTP~~ %1.]</translation>
    </message>
    <message>
        <source>Account is %1.</source>
        <translation>[Àççöûñt~~~ îš~ %1.]</translation>
    </message>
    <message>
        <source>This kind of service is not supported by this version of Pelicore.</source>
        <translation>[Thîš~~ kîñd~~ öf~ šéŕvîçé~~~ îš~ ñöt~~ šûppöŕtéd~~~~ bý~ thîš~~ véŕšîöñ~~~ öf~ Pélîçöŕé~~~~.]</translation>
    </message>
    <message>
        <source>Server did not respond. Check your connection.</source>
        <translation>[Šéŕvéŕ~~~ dîd~~ ñöt~~ ŕéšpöñd~~~. Çhéçk~~ ýöûŕ~~ çöññéçtîöñ~~~~.]</translation>
    </message>
    <message>
        <source>Empty response from server.</source>
        <translation>[Émptý~~ ŕéšpöñšé~~~~ fŕöm~~ šéŕvéŕ~~~.]</translation>
    </message>
    <message>
        <source>Unexpected response from server.</source>
        <translation>[Ûñéxpéçtéd~~~~ ŕéšpöñšé~~~~ fŕöm~~ šéŕvéŕ~~~.]</translation>
    </message>
    <message>
        <source>Invalid server response.</source>
        <translation>[Îñvàlîd~~~ šéŕvéŕ~~~ ŕéšpöñšé~~~~.]</translation>
    </message>
    <message>
        <source>The server's answer is too large to load.</source>
        <translation>[Thé~~ šéŕvéŕ~~~'š~ àñšwéŕ~~~ îš~ töö~~ làŕgé~~ tö~ löàd~~.]</translation>
    </message>
    <message>
        <source>Invalid username or password.</source>
        <translation>[Îñvàlîd~~~ ûšéŕñàmé~~~~ öŕ~ pàššwöŕd~~~~.]</translation>
    </message>
    <message>
        <source>The connection to the server was closed.</source>
        <translation>[Thé~~ çöññéçtîöñ~~~~ tö~ thé~~ šéŕvéŕ~~~ wàš~~ çlöšéd~~~.]</translation>
    </message>
    <message>
        <source>Not connected to a service. Sign in and try again.</source>
        <translation>[Ñöt~~ çöññéçtéd~~~~ tö~ à~ šéŕvîçé~~~. Šîgñ~~ îñ~ àñd~~ tŕý~~ àgàîñ~~.]</translation>
    </message>
    <message>
        <source>The portal signed this device out (another device may be using this MAC). Try again in a moment, or stop the other device.</source>
        <translation>[Thé~~ pöŕtàl~~~ šîgñéd~~~ thîš~~ dévîçé~~~ öût~~ (àñöthéŕ~~~ dévîçé~~~ màý~~ bé~ ûšîñg~~ thîš~~ MÀÇ~~). Tŕý~~ àgàîñ~~ îñ~ à~ möméñt~~~, öŕ~ štöp~~ thé~~ öthéŕ~~ dévîçé~~~.]</translation>
    </message>
</context>
<context>
    <name>ServiceCard</name>
    <message>
        <source>Edit</source>
        <translation>[Édît~~]</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>[Ŕémövé~~~]</translation>
    </message>
</context>
<context>
    <name>ServiceKind</name>
    <message>
        <source>M3U playlist</source>
        <translation>[M~3Û~ plàýlîšt~~~~]</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>[Ñàmé~~]</translation>
    </message>
    <message>
        <source>how the service is listed</source>
        <translation>[höw~~ thé~~ šéŕvîçé~~~ îš~ lîštéd~~~]</translation>
    </message>
    <message>
        <source>Playlist address</source>
        <translation>[Plàýlîšt~~~~ àddŕéšš~~~]</translation>
    </message>
    <message>
        <source>http://… or a file on this computer</source>
        <translation>[http~~://… öŕ~ à~ fîlé~~ öñ~ thîš~~ çömpûtéŕ~~~~]</translation>
    </message>
    <message>
        <source>Guide address (optional)</source>
        <translation>[Gûîdé~~ àddŕéšš~~~ (öptîöñàl~~~~)]</translation>
    </message>
    <message>
        <source>XMLTV; blank = the one the playlist names</source>
        <translation>[XMLTV~~; blàñk~~ = thé~~ öñé~~ thé~~ plàýlîšt~~~~ ñàméš~~]</translation>
    </message>
    <message>
        <source>Portal / MAC</source>
        <translation>[Pöŕtàl~~~ / MÀÇ~~]</translation>
    </message>
    <message>
        <source>Portal URL</source>
        <translation>[Pöŕtàl~~~ ÛŔL~~]</translation>
    </message>
    <message>
        <source>http://host:port/c/</source>
        <translation>[http~~://höšt~~:pöŕt~~/ç~/]</translation>
    </message>
    <message>
        <source>MAC Address</source>
        <translation>[MÀÇ~~ Àddŕéšš~~~]</translation>
    </message>
    <message>
        <source>00:1A:79:xx:xx:xx</source>
        <translation>[00:1À~:79:xx~:xx~:xx~~]</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>[Šéŕîàl~~~ Ñûmbéŕ~~~]</translation>
    </message>
    <message>
        <source>blank = derive from MAC</source>
        <translation>[blàñk~~ = déŕîvé~~~ fŕöm~~ MÀÇ~~]</translation>
    </message>
    <message>
        <source>Device ID</source>
        <translation>[Dévîçé~~~ ÎD~]</translation>
    </message>
    <message>
        <source>Device ID 2</source>
        <translation>[Dévîçé~~~ ÎD~ 2]</translation>
    </message>
    <message>
        <source>blank = derive from serial</source>
        <translation>[blàñk~~ = déŕîvé~~~ fŕöm~~ šéŕîàl~~~]</translation>
    </message>
    <message>
        <source>Signature</source>
        <translation>[Šîgñàtûŕé~~~~]</translation>
    </message>
    <message>
        <source>usually blank</source>
        <translation>[ûšûàllý~~~ blàñk~~]</translation>
    </message>
    <message>
        <source>Device identity (advanced)</source>
        <translation>[Dévîçé~~~ îdéñtîtý~~~~ (àdvàñçéd~~~~)]</translation>
    </message>
    <message>
        <source>Hide device identity</source>
        <translation>[Hîdé~~ dévîçé~~~ îdéñtîtý~~~~]</translation>
    </message>
    <message>
        <source>Use the MAC your provider bound to your subscription.</source>
        <translation>[Ûšé~~ thé~~ MÀÇ~~ ýöûŕ~~ pŕövîdéŕ~~~~ böûñd~~ tö~ ýöûŕ~~ šûbšçŕîptîöñ~~~~~.]</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>[Ûšéŕñàmé~~~~]</translation>
    </message>
    <message>
        <source>Server URL</source>
        <translation>[Šéŕvéŕ~~~ ÛŔL~~]</translation>
    </message>
    <message>
        <source>http://host:port — from your provider</source>
        <translation>[http~~://höšt~~:pöŕt~~ — fŕöm~~ ýöûŕ~~ pŕövîdéŕ~~~~]</translation>
    </message>
    <message>
        <source>from your provider</source>
        <translation>[fŕöm~~ ýöûŕ~~ pŕövîdéŕ~~~~]</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>[Pàššwöŕd~~~~]</translation>
    </message>
</context>
<context>
    <name>ServiceSwitcher</name>
    <message>
        <source>Switch service</source>
        <translation>[Šwîtçh~~~ šéŕvîçé~~~]</translation>
    </message>
    <message>
        <source>ACTIVE</source>
        <translation>[ÀÇTÎVÉ~~~]</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>[Édît~~]</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>[Ŕémövé~~~]</translation>
    </message>
    <message>
        <source>ADD SERVICE</source>
        <translation>[ÀDD~~ ŠÉŔVÎÇÉ~~~]</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>[Bàçk~~]</translation>
    </message>
</context>
<context>
    <name>ServicesScreen</name>
    <message>
        <source>YOUR SERVICES</source>
        <translation>[ÝÖÛŔ~~ ŠÉŔVÎÇÉŠ~~~~]</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>[Ŕétŕý~~]</translation>
    </message>
    <message>
        <source>ADD SERVICE</source>
        <translation>[ÀDD~~ ŠÉŔVÎÇÉ~~~]</translation>
    </message>
    <message>
        <source>Forget "%1"? You can add it again later.</source>
        <translation>[Föŕgét~~~ "%1"? Ýöû~~ çàñ~~ àdd~~ ît~ àgàîñ~~ làtéŕ~~.]</translation>
    </message>
</context>
<context>
    <name>SettingRowListModel</name>
    <message>
        <source>Video player</source>
        <translation>[Vîdéö~~ plàýéŕ~~~]</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>[Làýöût~~~]</translation>
    </message>
    <message>
        <source>Classic layout</source>
        <translation>[Çlàššîç~~~ làýöût~~~]</translation>
    </message>
    <message>
        <source>Off = Gold: top menu with Live TV / Movies side by side. On = Classic: a home screen of cards, opened one step at a time.</source>
        <translation>[Öff~~ = Göld~~: töp~~ méñû~~ wîth~~ Lîvé~~ TV~ / Mövîéš~~~ šîdé~~ bý~ šîdé~~. Öñ~ = Çlàššîç~~~: à~ hömé~~ šçŕééñ~~~ öf~ çàŕdš~~, öpéñéd~~~ öñé~~ štép~~ àt~ à~ tîmé~~.~~]</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>[Pŕévîéw~~~]</translation>
    </message>
    <message>
        <source>Live preview (Home &amp; Live TV)</source>
        <translation>[Lîvé~~ pŕévîéw~~~ (Hömé~~ &amp; Lîvé~~ TV~)]</translation>
    </message>
    <message>
        <source>A channel plays behind Home and beside the Live TV list. Turn OFF if movies won't start on a single-connection line.</source>
        <translation>[À~ çhàññél~~~ plàýš~~ béhîñd~~~ Hömé~~ àñd~~ béšîdé~~~ thé~~ Lîvé~~ TV~ lîšt~~. Tûŕñ~~ ÖFF~~ îf~ mövîéš~~~ wöñ~~'t~ štàŕt~~ öñ~ à~ šîñglé~~~-çöññéçtîöñ~~~~ lîñé~~.]</translation>
    </message>
    <message>
        <source>Live TV</source>
        <translation>[Lîvé~~ TV~]</translation>
    </message>
    <message>
        <source>Channels as a vertical list</source>
        <translation>[Çhàññélš~~~~ àš~ à~ véŕtîçàl~~~~ lîšt~~]</translation>
    </message>
    <message>
        <source>Off = a rail of cards along the bottom. On = a list down the side, beside the categories.</source>
        <translation>[Öff~~ = à~ ŕàîl~~ öf~ çàŕdš~~ àlöñg~~ thé~~ böttöm~~~. Öñ~ = à~ lîšt~~ döwñ~~ thé~~ šîdé~~, béšîdé~~~ thé~~ çàtégöŕîéš~~~~.]</translation>
    </message>
    <message>
        <source>Preview in a window</source>
        <translation>[Pŕévîéw~~~ îñ~ à~ wîñdöw~~~]</translation>
    </message>
    <message>
        <source>Off = the channel plays full-screen behind. On = it plays in a framed window.</source>
        <translation>[Öff~~ = thé~~ çhàññél~~~ plàýš~~ fûll~~-šçŕééñ~~~ béhîñd~~~. Öñ~ = ît~ plàýš~~ îñ~ à~ fŕàméd~~~ wîñdöw~~~.]</translation>
    </message>
    <message>
        <source>Parental control</source>
        <translation>[Pàŕéñtàl~~~~ çöñtŕöl~~~]</translation>
    </message>
    <message>
        <source>Lock adult categories</source>
        <translation>[Löçk~~ àdûlt~~ çàtégöŕîéš~~~~]</translation>
    </message>
    <message>
        <source>Adult categories ask for a PIN, and their titles stay out of All, Favorites and search. Default PIN 8746.</source>
        <translation>[Àdûlt~~ çàtégöŕîéš~~~~ àšk~~ föŕ~~ à~ PÎÑ~~, àñd~~ théîŕ~~ tîtléš~~~ štàý~~ öût~~ öf~ Àll~~, Fàvöŕîtéš~~~~ àñd~~ šéàŕçh~~~. Défàûlt~~~ PÎÑ~~ 8746.]</translation>
    </message>
    <message>
        <source>Change PIN</source>
        <translation>[Çhàñgé~~~ PÎÑ~~]</translation>
    </message>
    <message>
        <source>Enter the current PIN, then the new one twice.</source>
        <translation>[Éñtéŕ~~ thé~~ çûŕŕéñt~~~ PÎÑ~~, théñ~~ thé~~ ñéw~~ öñé~~ twîçé~~.]</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>[Àppéàŕàñçé~~~~]</translation>
    </message>
    <message>
        <source>High-contrast chips</source>
        <translation>[Hîgh~~-çöñtŕàšt~~~~ çhîpš~~]</translation>
    </message>
    <message>
        <source>Flat dark chips, white text, inverted highlight. Off = the original neon look.</source>
        <translation>[Flàt~~ dàŕk~~ çhîpš~~, whîté~~ téxt~~, îñvéŕtéd~~~~ hîghlîght~~~~. Öff~~ = thé~~ öŕîgîñàl~~~~ ñéöñ~~ löök~~.]</translation>
    </message>
    <message>
        <source>Video decoding</source>
        <translation>[Vîdéö~~ déçödîñg~~~~]</translation>
    </message>
    <message>
        <source>Software video decoding</source>
        <translation>[Šöftwàŕé~~~~ vîdéö~~ déçödîñg~~~~]</translation>
    </message>
    <message>
        <source>Decode on the processor instead of the graphics card. Turn ON if video stays black or streams never start on this PC. Uses more CPU. Applies to the next stream.</source>
        <translation>[Déçödé~~~ öñ~ thé~~ pŕöçéššöŕ~~~~ îñštéàd~~~ öf~ thé~~ gŕàphîçš~~~~ çàŕd~~. Tûŕñ~~ ÖÑ~ îf~ vîdéö~~ štàýš~~ blàçk~~ öŕ~ štŕéàmš~~~ ñévéŕ~~ štàŕt~~ öñ~ thîš~~ PÇ~. Ûšéš~~ möŕé~~ ÇPÛ~~. Àpplîéš~~~ tö~ thé~~ ñéxt~~ štŕéàm~~~.~]</translation>
    </message>
    <message>
        <source>Auto  (recommended)</source>
        <translation>[Àûtö~~  (ŕéçömméñdéd~~~~~)]</translation>
    </message>
    <message>
        <source>Movies use the all-format player; live TV the smooth native player.</source>
        <translation>[Mövîéš~~~ ûšé~~ thé~~ àll~~-föŕmàt~~~ plàýéŕ~~~; lîvé~~ TV~ thé~~ šmööth~~~ ñàtîvé~~~ plàýéŕ~~~.]</translation>
    </message>
    <message>
        <source>Native player</source>
        <translation>[Ñàtîvé~~~ plàýéŕ~~~]</translation>
    </message>
    <message>
        <source>Smoothest, no flicker. Some movies (AC3/DTS/MKV) may not play.</source>
        <translation>[Šmööthéšt~~~~, ñö~ flîçkéŕ~~~. Šömé~~ mövîéš~~~ (ÀÇ~3/DTŠ~~/MKV~~) màý~~ ñöt~~ plàý~~.]</translation>
    </message>
    <message>
        <source>All-format player</source>
        <translation>[Àll~~-föŕmàt~~~ plàýéŕ~~~]</translation>
    </message>
    <message>
        <source>Plays virtually any movie. May flicker on low-end boxes.</source>
        <translation>[Plàýš~~ vîŕtûàllý~~~~ àñý~~ mövîé~~. Màý~~ flîçkéŕ~~~ öñ~ löw~~-éñd~~ böxéš~~.]</translation>
    </message>
</context>
<context>
    <name>SettingsController</name>
    <message>
        <source>ACCOUNT · %1</source>
        <translation>[ÀÇÇÖÛÑT~~~ · %1]</translation>
    </message>
    <message>
        <source>The setting could not be saved. Check that the disk is writable and try again.</source>
        <translation>[Thé~~ šéttîñg~~~ çöûld~~ ñöt~~ bé~ šàvéd~~. Çhéçk~~ thàt~~ thé~~ dîšk~~ îš~ wŕîtàblé~~~~ àñd~~ tŕý~~ àgàîñ~~.]</translation>
    </message>
    <message>
        <source>Enter the PIN to turn the lock off.</source>
        <translation>[Éñtéŕ~~ thé~~ PÎÑ~~ tö~ tûŕñ~~ thé~~ löçk~~ öff~~.]</translation>
    </message>
    <message>
        <source>Enter PIN</source>
        <translation>[Éñtéŕ~~ PÎÑ~~]</translation>
    </message>
    <message>
        <source>Enter the PIN you use now.</source>
        <translation>[Éñtéŕ~~ thé~~ PÎÑ~~ ýöû~~ ûšé~~ ñöw~~.]</translation>
    </message>
    <message>
        <source>Current PIN</source>
        <translation>[Çûŕŕéñt~~~ PÎÑ~~]</translation>
    </message>
    <message>
        <source>The two PINs didn't match.</source>
        <translation>[Thé~~ twö~~ PÎÑš~~ dîdñ~~'t~ màtçh~~.]</translation>
    </message>
    <message>
        <source>PIN changed.</source>
        <translation>[PÎÑ~~ çhàñgéd~~~.]</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>Settings</source>
        <translation>[Šéttîñgš~~~~]</translation>
    </message>
    <message>
        <source>Applies the next time you start a stream.</source>
        <translation>[Àpplîéš~~~ thé~~ ñéxt~~ tîmé~~ ýöû~~ štàŕt~~ à~ štŕéàm~~~.]</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>[Döñé~~]</translation>
    </message>
</context>
<context>
    <name>SettingsScreen</name>
    <message>
        <source>Settings</source>
        <translation>[Šéttîñgš~~~~]</translation>
    </message>
    <message>
        <source>SIGN OUT</source>
        <translation>[ŠÎGÑ~~ ÖÛT~~]</translation>
    </message>
    <message>
        <source>Pelicore  v%1</source>
        <translation>[Pélîçöŕé~~~~  v~%1]</translation>
    </message>
</context>
<context>
    <name>ShowcaseHome</name>
    <message>
        <source>Shut down Pelicore?</source>
        <translation>[Šhût~~ döwñ~~ Pélîçöŕé~~~~?]</translation>
    </message>
    <message>
        <source>This will close the app.</source>
        <translation>[Thîš~~ wîll~~ çlöšé~~ thé~~ àpp~~.]</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>[Çàñçél~~~]</translation>
    </message>
    <message>
        <source>Shut Down</source>
        <translation>[Šhût~~ Döwñ~~]</translation>
    </message>
</context>
<context>
    <name>SortButton</name>
    <message>
        <source>Sort: %1</source>
        <translation>[Šöŕt~~: %1]</translation>
    </message>
</context>
<context>
    <name>SortMode</name>
    <message>
        <source>Default</source>
        <translation>[Défàûlt~~~]</translation>
    </message>
    <message>
        <source>Channel number</source>
        <translation>[Çhàññél~~~ ñûmbéŕ~~~]</translation>
    </message>
    <message>
        <source>Name (A–Z)</source>
        <translation>[Ñàmé~~ (À~–Z~)]</translation>
    </message>
    <message>
        <source>Name (Z–A)</source>
        <translation>[Ñàmé~~ (Z~–À~)]</translation>
    </message>
    <message>
        <source>Rating (high first)</source>
        <translation>[Ŕàtîñg~~~ (hîgh~~ fîŕšt~~)]</translation>
    </message>
    <message>
        <source>Recently added</source>
        <translation>[Ŕéçéñtlý~~~~ àddéd~~]</translation>
    </message>
    <message>
        <source>Oldest first</source>
        <translation>[Öldéšt~~~ fîŕšt~~]</translation>
    </message>
</context>
<context>
    <name>SortPicker</name>
    <message>
        <source>SORT BY</source>
        <translation>[ŠÖŔT~~ BÝ~]</translation>
    </message>
</context>
<context>
    <name>SplashScreen</name>
    <message>
        <source>INITIALIZING</source>
        <translation>[ÎÑÎTÎÀLÎZÎÑG~~~~~]</translation>
    </message>
</context>
<context>
    <name>TopBar</name>
    <message>
        <source>Home</source>
        <translation>[Hömé~~]</translation>
    </message>
    <message>
        <source>Live TV</source>
        <translation>[Lîvé~~ TV~]</translation>
    </message>
    <message>
        <source>Movies</source>
        <translation>[Mövîéš~~~]</translation>
    </message>
    <message>
        <source>Series</source>
        <translation>[Šéŕîéš~~~]</translation>
    </message>
</context>
<context>
    <name>TopBarActions</name>
    <message>
        <source>Downloads</source>
        <translation>[Döwñlöàdš~~~~]</translation>
    </message>
    <message>
        <source>Switch service</source>
        <translation>[Šwîtçh~~~ šéŕvîçé~~~]</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>[Šéttîñgš~~~~]</translation>
    </message>
    <message>
        <source>Shut down</source>
        <translation>[Šhût~~ döwñ~~]</translation>
    </message>
    <message>
        <source>TV guide</source>
        <translation>[TV~ gûîdé~~]</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>[Šéàŕçh~~~]</translation>
    </message>
    <message>
        <source>Downloads · %1 in progress</source>
        <translation>[Döwñlöàdš~~~~ · %1 îñ~ pŕögŕéšš~~~~]</translation>
    </message>
</context>
<context>
    <name>TvField</name>
    <message>
        <source>Required</source>
        <translation>[Ŕéqûîŕéd~~~~]</translation>
    </message>
</context>
<context>
    <name>WindowControls</name>
    <message>
        <source>Exit full screen (F11)</source>
        <translation>[Éxît~~ fûll~~ šçŕééñ~~~ (F11)]</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>[Mîñîmîzé~~~~]</translation>
    </message>
    <message>
        <source>Restore down</source>
        <translation>[Ŕéštöŕé~~~ döwñ~~]</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>[Màxîmîzé~~~~]</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>[Çlöšé~~]</translation>
    </message>
</context>
<context>
    <name>WindowTitleBar</name>
    <message>
        <source>Pelicore</source>
        <translation>[Pélîçöŕé~~~~]</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>[Mîñîmîzé~~~~]</translation>
    </message>
    <message>
        <source>Restore down</source>
        <translation>[Ŕéštöŕé~~~ döwñ~~]</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>[Màxîmîzé~~~~]</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>[Çlöšé~~]</translation>
    </message>
</context>
</TS>