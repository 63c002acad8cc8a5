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
    <message>
        <source>TV guide</source>
        <translation>[TV~ gûîdé~~]</translation>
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
    <name>Connections</name>
    <message>
        <source>Your service allows one connection at a time and it is in use; this starts when one is free.</source>
        <translation>[Ýöûŕ~~ šéŕvîçé~~~ àllöwš~~~ öñé~~ çöññéçtîöñ~~~~ àt~ à~ tîmé~~ àñd~~ ît~ îš~ îñ~ ûšé~~; thîš~~ štàŕtš~~~ whéñ~~ öñé~~ îš~ fŕéé~~.]</translation>
    </message>
    <message>
        <source>Your service allows %1 connections at a time and all of them are in use; this starts when one is free.</source>
        <translation>[Ýöûŕ~~ šéŕvîçé~~~ àllöwš~~~ %1 çöññéçtîöñš~~~~~ àt~ à~ tîmé~~ àñd~~ àll~~ öf~ thém~~ àŕé~~ îñ~ ûšé~~; thîš~~ štàŕtš~~~ whéñ~~ öñé~~ îš~ fŕéé~~.]</translation>
    </message>
    <message>
        <source>Your service allows one connection at a time and it is in use by a download, so there is no preview.</source>
        <translation>[Ýöûŕ~~ šéŕvîçé~~~ àllöwš~~~ öñé~~ çöññéçtîöñ~~~~ àt~ à~ tîmé~~ àñd~~ ît~ îš~ îñ~ ûšé~~ bý~ à~ döwñlöàd~~~~, šö~ théŕé~~ îš~ ñö~ pŕévîéw~~~.]</translation>
    </message>
    <message>
        <source>Your service allows %1 connections at a time and all of them are in use by a download, so there is no preview.</source>
        <translation>[Ýöûŕ~~ šéŕvîçé~~~ àllöwš~~~ %1 çöññéçtîöñš~~~~~ àt~ à~ tîmé~~ àñd~~ àll~~ öf~ thém~~ àŕé~~ îñ~ ûšé~~ bý~ à~ döwñlöàd~~~~, šö~ théŕé~~ îš~ ñö~ pŕévîéw~~~.]</translation>
    </message>
    <message>
        <source>Your service allows one connection at a time and it is in use, so there is no preview.</source>
        <translation>[Ýöûŕ~~ šéŕvîçé~~~ àllöwš~~~ öñé~~ çöññéçtîöñ~~~~ àt~ à~ tîmé~~ àñd~~ ît~ îš~ îñ~ ûšé~~, šö~ théŕé~~ îš~ ñö~ pŕévîéw~~~.]</translation>
    </message>
    <message>
        <source>Your service allows %1 connections at a time and all of them are in use, so there is no preview.</source>
        <translation>[Ýöûŕ~~ šéŕvîçé~~~ àllöwš~~~ %1 çöññéçtîöñš~~~~~ àt~ à~ tîmé~~ àñd~~ àll~~ öf~ thém~~ àŕé~~ îñ~ ûšé~~, šö~ théŕé~~ îš~ ñö~ pŕévîéw~~~.]</translation>
    </message>
    <message>
        <source>Your service allows one connection at a time and it is in use by a download. Pause a download to watch this?</source>
        <translation>[Ýöûŕ~~ šéŕvîçé~~~ àllöwš~~~ öñé~~ çöññéçtîöñ~~~~ àt~ à~ tîmé~~ àñd~~ ît~ îš~ îñ~ ûšé~~ bý~ à~ döwñlöàd~~~~. Pàûšé~~ à~ döwñlöàd~~~~ tö~ wàtçh~~ thîš~~?]</translation>
    </message>
    <message>
        <source>Your service allows %1 connections at a time and all of them are in use by a download. Pause a download to watch this?</source>
        <translation>[Ýöûŕ~~ šéŕvîçé~~~ àllöwš~~~ %1 çöññéçtîöñš~~~~~ àt~ à~ tîmé~~ àñd~~ àll~~ öf~ thém~~ àŕé~~ îñ~ ûšé~~ bý~ à~ döwñlöàd~~~~. Pàûšé~~ à~ döwñlöàd~~~~ tö~ wàtçh~~ thîš~~?]</translation>
    </message>
    <message>
        <source>Your service allows one connection at a time and it is in use.</source>
        <translation>[Ýöûŕ~~ šéŕvîçé~~~ àllöwš~~~ öñé~~ çöññéçtîöñ~~~~ àt~ à~ tîmé~~ àñd~~ ît~ îš~ îñ~ ûšé~~.]</translation>
    </message>
    <message>
        <source>Your service allows %1 connections at a time and all of them are in use.</source>
        <translation>[Ýöûŕ~~ šéŕvîçé~~~ àllöwš~~~ %1 çöññéçtîöñš~~~~~ àt~ à~ tîmé~~ àñd~~ àll~~ öf~ thém~~ àŕé~~ îñ~ ûšé~~.]</translation>
    </message>
</context>
<context>
    <name>ContinueRail</name>
    <message>
        <source>Continue watching</source>
        <translation>[Çöñtîñûé~~~~ wàtçhîñg~~~~]</translation>
    </message>
    <message>
        <source>Remove from Continue watching</source>
        <translation>[Ŕémövé~~~ fŕöm~~ Çöñtîñûé~~~~ wàtçhîñg~~~~]</translation>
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
    <name>Downloads</name>
    <message>
        <source>A part of the video is unreasonably large.</source>
        <translation>[À~ pàŕt~~ öf~ thé~~ vîdéö~~ îš~ ûñŕéàšöñàblý~~~~~ làŕgé~~.]</translation>
    </message>
    <message>
        <source>The encryption key the server sent is not 16 bytes.</source>
        <translation>[Thé~~ éñçŕýptîöñ~~~~ kéý~~ thé~~ šéŕvéŕ~~~ šéñt~~ îš~ ñöt~~ 16 býtéš~~.]</translation>
    </message>
    <message>
        <source>The link does not point to a web address, so it cannot be downloaded.</source>
        <translation>[Thé~~ lîñk~~ döéš~~ ñöt~~ pöîñt~~ tö~ à~ wéb~~ àddŕéšš~~~, šö~ ît~ çàññöt~~~ bé~ döwñlöàdéd~~~~.]</translation>
    </message>
    <message>
        <source>The playlist names an address that is not a web address, so it was not opened.</source>
        <translation>[Thé~~ plàýlîšt~~~~ ñàméš~~ àñ~ àddŕéšš~~~ thàt~~ îš~ ñöt~~ à~ wéb~~ àddŕéšš~~~, šö~ ît~ wàš~~ ñöt~~ öpéñéd~~~.]</translation>
    </message>
    <message>
        <source>The server redirected to an address that is not a web address, so it was not opened.</source>
        <translation>[Thé~~ šéŕvéŕ~~~ ŕédîŕéçtéd~~~~ tö~ àñ~ àddŕéšš~~~ thàt~~ îš~ ñöt~~ à~ wéb~~ àddŕéšš~~~, šö~ ît~ wàš~~ ñöt~~ öpéñéd~~~.]</translation>
    </message>
    <message>
        <source>The video server refused this link (HTTP %1). The line may not include downloads of this title, or the link expired — try again.</source>
        <translation>[Thé~~ vîdéö~~ šéŕvéŕ~~~ ŕéfûšéd~~~ thîš~~ lîñk~~ (HTTP~~ %1). Thé~~ lîñé~~ màý~~ ñöt~~ îñçlûdé~~~ döwñlöàdš~~~~ öf~ thîš~~ tîtlé~~, öŕ~ thé~~ lîñk~~ éxpîŕéd~~~ — tŕý~~ àgàîñ~~.~~]</translation>
    </message>
    <message>
        <source>The video server has no such file (HTTP 404). The title may have been removed.</source>
        <translation>[Thé~~ vîdéö~~ šéŕvéŕ~~~ hàš~~ ñö~ šûçh~~ fîlé~~ (HTTP~~ 404). Thé~~ tîtlé~~ màý~~ hàvé~~ bééñ~~ ŕémövéd~~~.~]</translation>
    </message>
    <message>
        <source>The video server is rate-limiting this line (HTTP 429). Wait a minute and try again.</source>
        <translation>[Thé~~ vîdéö~~ šéŕvéŕ~~~ îš~ ŕàté~~-lîmîtîñg~~~~ thîš~~ lîñé~~ (HTTP~~ 429). Wàît~~ à~ mîñûté~~~ àñd~~ tŕý~~ àgàîñ~~.]</translation>
    </message>
    <message>
        <source>The video server answered HTTP %1.</source>
        <translation>[Thé~~ vîdéö~~ šéŕvéŕ~~~ àñšwéŕéd~~~~ HTTP~~ %1.]</translation>
    </message>
    <message>
        <source>The video server had an internal error (HTTP %1). Try again later.</source>
        <translation>[Thé~~ vîdéö~~ šéŕvéŕ~~~ hàd~~ àñ~ îñtéŕñàl~~~~ éŕŕöŕ~~ (HTTP~~ %1). Tŕý~~ àgàîñ~~ làtéŕ~~.~]</translation>
    </message>
    <message>
        <source>Asking the service for the link…</source>
        <translation>[Àškîñg~~~ thé~~ šéŕvîçé~~~ föŕ~~ thé~~ lîñk~~…]</translation>
    </message>
    <message>
        <source>Paused.</source>
        <translation>[Pàûšéd~~~.]</translation>
    </message>
    <message>
        <source>Cancelled. Nothing was kept.</source>
        <translation>[Çàñçélléd~~~~. Ñöthîñg~~~ wàš~~ képt~~.]</translation>
    </message>
    <message>
        <source>The server redirected nowhere.</source>
        <translation>[Thé~~ šéŕvéŕ~~~ ŕédîŕéçtéd~~~~ ñöwhéŕé~~~.]</translation>
    </message>
    <message>
        <source>Too many redirects.</source>
        <translation>[Töö~~ màñý~~ ŕédîŕéçtš~~~~.]</translation>
    </message>
    <message>
        <source>The playlist is unreasonably large.</source>
        <translation>[Thé~~ plàýlîšt~~~~ îš~ ûñŕéàšöñàblý~~~~~ làŕgé~~.]</translation>
    </message>
    <message>
        <source>The server sent another part of the file than the one asked for.</source>
        <translation>[Thé~~ šéŕvéŕ~~~ šéñt~~ àñöthéŕ~~~ pàŕt~~ öf~ thé~~ fîlé~~ thàñ~~ thé~~ öñé~~ àškéd~~ föŕ~~.]</translation>
    </message>
    <message>
        <source>The saved part cannot be continued; starting over.</source>
        <translation>[Thé~~ šàvéd~~ pàŕt~~ çàññöt~~~ bé~ çöñtîñûéd~~~~; štàŕtîñg~~~~ övéŕ~~.]</translation>
    </message>
    <message>
        <source>Resuming at %1 of %2.</source>
        <translation>[Ŕéšûmîñg~~~~ àt~ %1 öf~ %2.~]</translation>
    </message>
    <message>
        <source>an unknown size</source>
        <translation>[àñ~ ûñkñöwñ~~~ šîzé~~]</translation>
    </message>
    <message>
        <source>Server answered: %1 file, %2.</source>
        <translation>[Šéŕvéŕ~~~ àñšwéŕéd~~~~: %1 fîlé~~, %2.~]</translation>
    </message>
    <message>
        <source>Server answered: %1 file, size not announced.</source>
        <translation>[Šéŕvéŕ~~~ àñšwéŕéd~~~~: %1 fîlé~~, šîzé~~ ñöt~~ àññöûñçéd~~~~.]</translation>
    </message>
    <message>
        <source>Downloading…</source>
        <translation>[Döwñlöàdîñg~~~~~…]</translation>
    </message>
    <message>
        <source>The connection closed early: %1 of %2 arrived.</source>
        <translation>[Thé~~ çöññéçtîöñ~~~~ çlöšéd~~~ éàŕlý~~: %1 öf~ %2 àŕŕîvéd~~~.~~]</translation>
    </message>
    <message>
        <source>The playlist names no key for its encrypted parts.</source>
        <translation>[Thé~~ plàýlîšt~~~~ ñàméš~~ ñö~ kéý~~ föŕ~~ îtš~~ éñçŕýptéd~~~~ pàŕtš~~.]</translation>
    </message>
    <message>
        <source>One quality offered.</source>
        <translation>[Öñé~~ qûàlîtý~~~ öfféŕéd~~~.]</translation>
    </message>
    <message>
        <source>%1 qualities offered; taking the best.</source>
        <translation>[%1 qûàlîtîéš~~~~ öfféŕéd~~~; tàkîñg~~~ thé~~ béšt~~.]</translation>
    </message>
    <message>
        <source>One quality offered (%1).</source>
        <translation>[Öñé~~ qûàlîtý~~~ öfféŕéd~~~ (%1).]</translation>
    </message>
    <message>
        <source>%1 qualities offered; taking the best (%2).</source>
        <translation>[%1 qûàlîtîéš~~~~ öfféŕéd~~~; tàkîñg~~~ thé~~ béšt~~ (%2).~~]</translation>
    </message>
    <message>
        <source>The playlist lists no video parts.</source>
        <translation>[Thé~~ plàýlîšt~~~~ lîštš~~ ñö~ vîdéö~~ pàŕtš~~.]</translation>
    </message>
    <message>
        <source>The playlist lists more video parts than a title has.</source>
        <translation>[Thé~~ plàýlîšt~~~~ lîštš~~ möŕé~~ vîdéö~~ pàŕtš~~ thàñ~~ à~ tîtlé~~ hàš~~.]</translation>
    </message>
    <message>
        <source>This is a live stream, not a file — it has no end to download to.</source>
        <translation>[Thîš~~ îš~ à~ lîvé~~ štŕéàm~~~, ñöt~~ à~ fîlé~~ — ît~ hàš~~ ñö~ éñd~~ tö~ döwñlöàd~~~~ tö~.]</translation>
    </message>
    <message>
        <source>These parts use %1 protection, which cannot be saved as a plain file.</source>
        <translation>[Théšé~~ pàŕtš~~ ûšé~~ %1 pŕötéçtîöñ~~~~, whîçh~~ çàññöt~~~ bé~ šàvéd~~ àš~ à~ plàîñ~~ fîlé~~.~~]</translation>
    </message>
    <message>
        <source>Playlist read: %1 parts, %2, saving as %3.</source>
        <translation>[Plàýlîšt~~~~ ŕéàd~~: %1 pàŕtš~~, %2, šàvîñg~~~ àš~ %3.~~~]</translation>
    </message>
    <message>
        <source>Playlist read: %1 parts, saving as %2.</source>
        <translation>[Plàýlîšt~~~~ ŕéàd~~: %1 pàŕtš~~, šàvîñg~~~ àš~ %2.~~]</translation>
    </message>
    <message>
        <source>Downloading part 1 of %1…</source>
        <translation>[Döwñlöàdîñg~~~~~ pàŕt~~ 1 öf~ %1…]</translation>
    </message>
    <message>
        <source>Resuming at part %1 of %2.</source>
        <translation>[Ŕéšûmîñg~~~~ àt~ pàŕt~~ %1 öf~ %2.~]</translation>
    </message>
    <message>
        <source>Downloading part %1 of %2…</source>
        <translation>[Döwñlöàdîñg~~~~~ pàŕt~~ %1 öf~ %2…~]</translation>
    </message>
    <message>
        <source>No file was written.</source>
        <translation>[Ñö~ fîlé~~ wàš~~ wŕîttéñ~~~.]</translation>
    </message>
    <message>
        <source>The file vanished while downloading.</source>
        <translation>[Thé~~ fîlé~~ vàñîšhéd~~~~ whîlé~~ döwñlöàdîñg~~~~~.]</translation>
    </message>
    <message>
        <source>Nothing arrived from the server.</source>
        <translation>[Ñöthîñg~~~ àŕŕîvéd~~~ fŕöm~~ thé~~ šéŕvéŕ~~~.]</translation>
    </message>
    <message>
        <source>Saved: %1.</source>
        <translation>[Šàvéd~~: %1.]</translation>
    </message>
    <message>
        <source>There is no link for this title.</source>
        <translation>[Théŕé~~ îš~ ñö~ lîñk~~ föŕ~~ thîš~~ tîtlé~~.]</translation>
    </message>
    <message>
        <source>Contacting %1…</source>
        <translation>[Çöñtàçtîñg~~~~ %1…]</translation>
    </message>
    <message>
        <source>the video server</source>
        <translation>[thé~~ vîdéö~~ šéŕvéŕ~~~]</translation>
    </message>
    <message>
        <source>The saved part does not match the file any more; starting over.</source>
        <translation>[Thé~~ šàvéd~~ pàŕt~~ döéš~~ ñöt~~ màtçh~~ thé~~ fîlé~~ àñý~~ möŕé~~; štàŕtîñg~~~~ övéŕ~~.]</translation>
    </message>
    <message>
        <source>The server sent a text page instead of a video. The link may have expired — try again.</source>
        <translation>[Thé~~ šéŕvéŕ~~~ šéñt~~ à~ téxt~~ pàgé~~ îñštéàd~~~ öf~ à~ vîdéö~~. Thé~~ lîñk~~ màý~~ hàvé~~ éxpîŕéd~~~ — tŕý~~ àgàîñ~~.]</translation>
    </message>
    <message>
        <source>Connect to the service this title came from to continue it.</source>
        <translation>[Çöññéçt~~~ tö~ thé~~ šéŕvîçé~~~ thîš~~ tîtlé~~ çàmé~~ fŕöm~~ tö~ çöñtîñûé~~~~ ît~.]</translation>
    </message>
    <message>
        <source>Waiting for its turn.</source>
        <translation>[Wàîtîñg~~~ föŕ~~ îtš~~ tûŕñ~~.]</translation>
    </message>
    <message>
        <source>An encrypted part had an odd length.</source>
        <translation>[Àñ~ éñçŕýptéd~~~~ pàŕt~~ hàd~~ àñ~ ödd~~ léñgth~~~.]</translation>
    </message>
    <message>
        <source>An encrypted part is unreasonably large.</source>
        <translation>[Àñ~ éñçŕýptéd~~~~ pàŕt~~ îš~ ûñŕéàšöñàblý~~~~~ làŕgé~~.]</translation>
    </message>
    <message>
        <source>Stopped: %1</source>
        <translation>[Štöppéd~~~: %1]</translation>
    </message>
    <message>
        <source>The recording could not be saved.</source>
        <translation>[Thé~~ ŕéçöŕdîñg~~~~ çöûld~~ ñöt~~ bé~ šàvéd~~.]</translation>
    </message>
    <message>
        <source>Nothing was recorded.</source>
        <translation>[Ñöthîñg~~~ wàš~~ ŕéçöŕdéd~~~~.]</translation>
    </message>
    <message>
        <source>Waiting for %1.</source>
        <translation>[Wàîtîñg~~~ föŕ~~ %1.]</translation>
    </message>
    <message>
        <source>The channel did not come back; the recording ends here.</source>
        <translation>[Thé~~ çhàññél~~~ dîd~~ ñöt~~ çömé~~ bàçk~~; thé~~ ŕéçöŕdîñg~~~~ éñdš~~ héŕé~~.]</translation>
    </message>
    <message>
        <source>The connection dropped; asking for a fresh link…</source>
        <translation>[Thé~~ çöññéçtîöñ~~~~ dŕöppéd~~~; àškîñg~~~ föŕ~~ à~ fŕéšh~~ lîñk~~…]</translation>
    </message>
    <message>
        <source>Reconnected; about %1 s may be missing.</source>
        <translation>[Ŕéçöññéçtéd~~~~~; àböût~~ %1 š~ màý~~ bé~ mîššîñg~~~.]</translation>
    </message>
    <message>
        <source>The stream came back renumbered; a piece of unknown length may be missing.</source>
        <translation>[Thé~~ štŕéàm~~~ çàmé~~ bàçk~~ ŕéñûmbéŕéd~~~~; à~ pîéçé~~ öf~ ûñkñöwñ~~~ léñgth~~~ màý~~ bé~ mîššîñg~~~.]</translation>
    </message>
    <message>
        <source>A gap: %1 parts (about %2 s) are missing after the reconnection.</source>
        <translation>[À~ gàp~~: %1 pàŕtš~~ (àböût~~ %2 š~) àŕé~~ mîššîñg~~~ àftéŕ~~ thé~~ ŕéçöññéçtîöñ~~~~~.~~]</translation>
    </message>
    <message>
        <source>Reconnected with nothing missing.</source>
        <translation>[Ŕéçöññéçtéd~~~~~ wîth~~ ñöthîñg~~~ mîššîñg~~~.]</translation>
    </message>
    <message>
        <source>These parts use %1 protection, which cannot be recorded.</source>
        <translation>[Théšé~~ pàŕtš~~ ûšé~~ %1 pŕötéçtîöñ~~~~, whîçh~~ çàññöt~~~ bé~ ŕéçöŕdéd~~~~.~]</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>[Döñé~~]</translation>
    </message>
    <message>
        <source>Measuring…</source>
        <translation>[Méàšûŕîñg~~~~…]</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>[%1 öf~ %2~]</translation>
    </message>
    <message>
        <source>%1 Mb/s</source>
        <translation>[%1 Mb~/š~]</translation>
    </message>
    <message>
        <source>Downloaded</source>
        <translation>[Döwñlöàdéd~~~~]</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>[Špééd~~]</translation>
    </message>
    <message>
        <source>Time left</source>
        <translation>[Tîmé~~ léft~~]</translation>
    </message>
    <message>
        <source>Elapsed</source>
        <translation>[Élàpšéd~~~]</translation>
    </message>
    <message>
        <source>Parts</source>
        <translation>[Pàŕtš~~]</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>[Qûàlîtý~~~]</translation>
    </message>
    <message>
        <source>Runtime</source>
        <translation>[Ŕûñtîmé~~~]</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>[Föŕmàt~~~]</translation>
    </message>
    <message>
        <source>PREPARING</source>
        <translation>[PŔÉPÀŔÎÑG~~~~]</translation>
    </message>
    <message>
        <source>CONNECTING</source>
        <translation>[ÇÖÑÑÉÇTÎÑG~~~~]</translation>
    </message>
    <message>
        <source>DOWNLOADING</source>
        <translation>[DÖWÑLÖÀDÎÑG~~~~~]</translation>
    </message>
    <message>
        <source>FINISHING</source>
        <translation>[FÎÑÎŠHÎÑG~~~~]</translation>
    </message>
    <message>
        <source>SAVED — READY TO WATCH</source>
        <translation>[ŠÀVÉD~~ — ŔÉÀDÝ~~ TÖ~ WÀTÇH~~]</translation>
    </message>
    <message>
        <source>STOPPED</source>
        <translation>[ŠTÖPPÉD~~~]</translation>
    </message>
    <message>
        <source>CANCELLED</source>
        <translation>[ÇÀÑÇÉLLÉD~~~~]</translation>
    </message>
    <message>
        <source>Service</source>
        <translation>[Šéŕvîçé~~~]</translation>
    </message>
    <message>
        <source>Video server</source>
        <translation>[Vîdéö~~ šéŕvéŕ~~~]</translation>
    </message>
    <message>
        <source>Saving to</source>
        <translation>[Šàvîñg~~~ tö~]</translation>
    </message>
    <message>
        <source>Play now</source>
        <translation>[Plàý~~ ñöw~~]</translation>
    </message>
    <message>
        <source>Show in folder</source>
        <translation>[Šhöw~~ îñ~ földéŕ~~~]</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>[Tŕý~~ àgàîñ~~]</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>[Çlöšé~~]</translation>
    </message>
    <message>
        <source>Stop download</source>
        <translation>[Štöp~~ döwñlöàd~~~~]</translation>
    </message>
    <message>
        <source>Keep downloading in the background</source>
        <translation>[Kéép~~ döwñlöàdîñg~~~~~ îñ~ thé~~ bàçkgŕöûñd~~~~]</translation>
    </message>
    <message>
        <source>Saved today</source>
        <translation>[Šàvéd~~ tödàý~~]</translation>
    </message>
    <message>
        <source>Saved yesterday</source>
        <translation>[Šàvéd~~ ýéštéŕdàý~~~~]</translation>
    </message>
    <message numerus="yes">
        <source>Saved %n day(s) ago</source>
        <translation>
            <numerusform>[Šàvéd~~ %n dàý~~(š~) àgö~~]</numerusform>
            <numerusform>[Šàvéd~~ %n dàý~~(š~) àgö~~]</numerusform>
        </translation>
    </message>
    <message>
        <source>Saved %1/%2/%3</source>
        <translation>[Šàvéd~~ %1/%2/%3~~]</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>[Ŕéçöŕdîñg~~~~]</translation>
    </message>
    <message>
        <source>Recording  ·  %1</source>
        <translation>[Ŕéçöŕdîñg~~~~  ·  %1~]</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>[Döwñlöàdîñg~~~~~]</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>[Wàîtîñg~~~]</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>[Pàûšéd~~~]</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>[Štöppéd~~~]</translation>
    </message>
    <message>
        <source>The part already saved is kept.</source>
        <translation>[Thé~~ pàŕt~~ àlŕéàdý~~~ šàvéd~~ îš~ képt~~.]</translation>
    </message>
    <message>
        <source>Nothing saved yet</source>
        <translation>[Ñöthîñg~~~ šàvéd~~ ýét~~]</translation>
    </message>
    <message>
        <source>Saving “%1” in the background; see Downloads.</source>
        <translation>[Šàvîñg~~~ “%1” îñ~ thé~~ bàçkgŕöûñd~~~~; šéé~~ Döwñlöàdš~~~~.]</translation>
    </message>
    <message>
        <source>This programme is already on its way to Downloads.</source>
        <translation>[Thîš~~ pŕögŕàmmé~~~~ îš~ àlŕéàdý~~~ öñ~ îtš~~ wàý~~ tö~ Döwñlöàdš~~~~.]</translation>
    </message>
    <message>
        <source>"%1" is scheduled to record at %2. Recordings only run while Pelicore is open. Close anyway?</source>
        <translation>["%1" îš~ šçhédûléd~~~~ tö~ ŕéçöŕd~~~ àt~ %2. Ŕéçöŕdîñgš~~~~ öñlý~~ ŕûñ~~ whîlé~~ Pélîçöŕé~~~~ îš~ öpéñ~~. Çlöšé~~ àñýwàý~~~?~~~]</translation>
    </message>
    <message>
        <source>%1 recordings are scheduled in the next %2 hours, the first "%3" at %4. Recordings only run while Pelicore is open. Close anyway?</source>
        <translation>[%1 ŕéçöŕdîñgš~~~~ àŕé~~ šçhédûléd~~~~ îñ~ thé~~ ñéxt~~ %2 höûŕš~~, thé~~ fîŕšt~~ "%3" àt~ %4. Ŕéçöŕdîñgš~~~~ öñlý~~ ŕûñ~~ whîlé~~ Pélîçöŕé~~~~ îš~ öpéñ~~. Çlöšé~~ àñýwàý~~~?~~~~~~]</translation>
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
    <message>
        <source>✓ Watched</source>
        <translation>[✓ Wàtçhéd~~~]</translation>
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
    <message>
        <source>↺ Recently watched</source>
        <translation>[↺ Ŕéçéñtlý~~~~ wàtçhéd~~~]</translation>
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
    <name>Guide</name>
    <message>
        <source>All Channels</source>
        <translation>[Àll~~ Çhàññélš~~~~]</translation>
    </message>
    <message>
        <source>Guide not available</source>
        <translation>[Gûîdé~~ ñöt~~ àvàîlàblé~~~~]</translation>
    </message>
    <message>
        <source>No information</source>
        <translation>[Ñö~ îñföŕmàtîöñ~~~~~]</translation>
    </message>
    <message>
        <source>Loading…</source>
        <translation>[Löàdîñg~~~…]</translation>
    </message>
    <message>
        <source>This programme is no longer in the archive.</source>
        <translation>[Thîš~~ pŕögŕàmmé~~~~ îš~ ñö~ löñgéŕ~~~ îñ~ thé~~ àŕçhîvé~~~.]</translation>
    </message>
    <message>
        <source>This channel keeps no recordings.</source>
        <translation>[Thîš~~ çhàññél~~~ kéépš~~ ñö~ ŕéçöŕdîñgš~~~~.]</translation>
    </message>
    <message>
        <source>Reminder set: %1 at %2.</source>
        <translation>[Ŕémîñdéŕ~~~~ šét~~: %1 àt~ %2.~]</translation>
    </message>
    <message>
        <source>Reminder removed.</source>
        <translation>[Ŕémîñdéŕ~~~~ ŕémövéd~~~.]</translation>
    </message>
    <message>
        <source>The channel of this reminder is no longer offered.</source>
        <translation>[Thé~~ çhàññél~~~ öf~ thîš~~ ŕémîñdéŕ~~~~ îš~ ñö~ löñgéŕ~~~ öfféŕéd~~~.]</translation>
    </message>
</context>
<context>
    <name>GuideRecordChoice</name>
    <message>
        <source>Record</source>
        <translation>[Ŕéçöŕd~~~]</translation>
    </message>
    <message>
        <source>OK: choose   ·   Back: close</source>
        <translation>[ÖK~: çhööšé~~~   ·   Bàçk~~: çlöšé~~~~]</translation>
    </message>
</context>
<context>
    <name>GuideRecorder</name>
    <message>
        <source>Don't record it</source>
        <translation>[Döñ~~'t~ ŕéçöŕd~~~ ît~]</translation>
    </message>
    <message>
        <source>Record it: %1 – %2</source>
        <translation>[Ŕéçöŕd~~~ ît~: %1 – %2~~]</translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation>[Štöp~~ ŕéçöŕdîñg~~~~]</translation>
    </message>
    <message>
        <source>Until it ends (%1)</source>
        <translation>[Ûñtîl~~ ît~ éñdš~~ (%1)~]</translation>
    </message>
    <message>
        <source>Until I stop it</source>
        <translation>[Ûñtîl~~ Î~ štöp~~ ît~]</translation>
    </message>
    <message>
        <source>30 min</source>
        <translation>[30 mîñ~~]</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>[1 höûŕ~~]</translation>
    </message>
    <message>
        <source>2 hours</source>
        <translation>[2 höûŕš~~]</translation>
    </message>
    <message>
        <source>Only a programme on air or still to come can be recorded.</source>
        <translation>[Öñlý~~ à~ pŕögŕàmmé~~~~ öñ~ àîŕ~~ öŕ~ štîll~~ tö~ çömé~~ çàñ~~ bé~ ŕéçöŕdéd~~~~.]</translation>
    </message>
    <message>
        <source>Recording stopped; it is kept in Downloads.</source>
        <translation>[Ŕéçöŕdîñg~~~~ štöppéd~~~; ît~ îš~ képt~~ îñ~ Döwñlöàdš~~~~.]</translation>
    </message>
    <message>
        <source>%1 will not be recorded.</source>
        <translation>[%1 wîll~~ ñöt~~ bé~ ŕéçöŕdéd~~~~.]</translation>
    </message>
    <message>
        <source>This programme could not be set to record.</source>
        <translation>[Thîš~~ pŕögŕàmmé~~~~ çöûld~~ ñöt~~ bé~ šét~~ tö~ ŕéçöŕd~~~.]</translation>
    </message>
    <message>
        <source>Recording %1 until %2; it is kept in Downloads.</source>
        <translation>[Ŕéçöŕdîñg~~~~ %1 ûñtîl~~ %2; ît~ îš~ képt~~ îñ~ Döwñlöàdš~~~~.~~]</translation>
    </message>
    <message>
        <source>%1 will be recorded from %2. Pelicore must be open then.</source>
        <translation>[%1 wîll~~ bé~ ŕéçöŕdéd~~~~ fŕöm~~ %2. Pélîçöŕé~~~~ mûšt~~ bé~ öpéñ~~ théñ~~.~]</translation>
    </message>
    <message>
        <source>Recording %1; it is kept in Downloads.</source>
        <translation>[Ŕéçöŕdîñg~~~~ %1; ît~ îš~ képt~~ îñ~ Döwñlöàdš~~~~.~]</translation>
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
    <message>
        <source>R: record</source>
        <translation>[Ŕ~: ŕéçöŕd~~~]</translation>
    </message>
    <message>
        <source>R: stop recording</source>
        <translation>[Ŕ~: štöp~~ ŕéçöŕdîñg~~~~]</translation>
    </message>
    <message>
        <source>Set to record · R: cancel it</source>
        <translation>[Šét~~ tö~ ŕéçöŕd~~~ · Ŕ~: çàñçél~~~ ît~]</translation>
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
    <name>Home</name>
    <message>
        <source>%1 min left</source>
        <translation>[%1 mîñ~~ léft~~]</translation>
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
    <message>
        <source>This did not start.

No video arrived before the timeout. The line may be in use on another device, or the video server is not responding from this network. Tap Retry.</source>
        <translation>[Thîš~~ dîd~~ ñöt~~ štàŕt~~.

Ñö~ vîdéö~~ àŕŕîvéd~~~ béföŕé~~~ thé~~ tîméöût~~~. Thé~~ lîñé~~ màý~~ bé~ îñ~ ûšé~~ öñ~ àñöthéŕ~~~ dévîçé~~~, öŕ~ thé~~ vîdéö~~ šéŕvéŕ~~~ îš~ ñöt~~ ŕéšpöñdîñg~~~~ fŕöm~~ thîš~~ ñétwöŕk~~~. Tàp~~ Ŕétŕý~~.]</translation>
    </message>
    <message>
        <source>The video server refused this stream (403).

The link was minted for a different device or has expired. Tap Retry.</source>
        <translation>[Thé~~ vîdéö~~ šéŕvéŕ~~~ ŕéfûšéd~~~ thîš~~ štŕéàm~~~ (403).

Thé~~ lîñk~~ wàš~~ mîñtéd~~~ föŕ~~ à~ dîfféŕéñt~~~~ dévîçé~~~ öŕ~ hàš~~ éxpîŕéd~~~. Tàp~~ Ŕétŕý~~.]</translation>
    </message>
    <message>
        <source>The video server has no file for this title (404).

That is a gap in the provider catalogue, not a fault here.</source>
        <translation>[Thé~~ vîdéö~~ šéŕvéŕ~~~ hàš~~ ñö~ fîlé~~ föŕ~~ thîš~~ tîtlé~~ (404).

Thàt~~ îš~ à~ gàp~~ îñ~ thé~~ pŕövîdéŕ~~~~ çàtàlögûé~~~~, ñöt~~ à~ fàûlt~~ héŕé~~.]</translation>
    </message>
    <message>
        <source>Couldn't load catch-up. Tap Retry.</source>
        <translation>[Çöûldñ~~~'t~ löàd~~ çàtçh~~-ûp~. Tàp~~ Ŕétŕý~~.]</translation>
    </message>
    <message>
        <source>The stream stopped and did not come back.

The video server stopped sending; a fresh link did not help. Tap Retry.</source>
        <translation>[Thé~~ štŕéàm~~~ štöppéd~~~ àñd~~ dîd~~ ñöt~~ çömé~~ bàçk~~.

Thé~~ vîdéö~~ šéŕvéŕ~~~ štöppéd~~~ šéñdîñg~~~; à~ fŕéšh~~ lîñk~~ dîd~~ ñöt~~ hélp~~. Tàp~~ Ŕétŕý~~.]</translation>
    </message>
    <message>
        <source>Could not reach %1.

The portal accepted this title and handed back a valid link, so the subscription is fine — the video server itself is not responding from this network. Live TV uses a different server and may still work.

If the same title plays on another connection, this network is blocking the video server.</source>
        <translation>[Çöûld~~ ñöt~~ ŕéàçh~~ %1.

Thé~~ pöŕtàl~~~ àççéptéd~~~~ thîš~~ tîtlé~~ àñd~~ hàñdéd~~~ bàçk~~ à~ vàlîd~~ lîñk~~, šö~ thé~~ šûbšçŕîptîöñ~~~~~ îš~ fîñé~~ — thé~~ vîdéö~~ šéŕvéŕ~~~ îtšélf~~~ îš~ ñöt~~ ŕéšpöñdîñg~~~~ fŕöm~~ thîš~~ ñétwöŕk~~~. Lîvé~~ TV~ ûšéš~~ à~ dîfféŕéñt~~~~ šéŕvéŕ~~~ àñd~~ màý~~ štîll~~ wöŕk~~.

Îf~ thé~~ šàmé~~ tîtlé~~ plàýš~~ öñ~ àñöthéŕ~~~ çöññéçtîöñ~~~~, thîš~~ ñétwöŕk~~~ îš~ blöçkîñg~~~~ thé~~ vîdéö~~ šéŕvéŕ~~~.~~~]</translation>
    </message>
    <message>
        <source>the stream server</source>
        <translation>[thé~~ štŕéàm~~~ šéŕvéŕ~~~]</translation>
    </message>
    <message>
        <source>Recording stopped; it is kept in Downloads</source>
        <translation>[Ŕéçöŕdîñg~~~~ štöppéd~~~; ît~ îš~ képt~~ îñ~ Döwñlöàdš~~~~]</translation>
    </message>
    <message>
        <source>The video server is failing (%1).

That is the provider's server, not this device or network. Try again in a little while.</source>
        <translation>[Thé~~ vîdéö~~ šéŕvéŕ~~~ îš~ fàîlîñg~~~ (%1).

Thàt~~ îš~ thé~~ pŕövîdéŕ~~~~'š~ šéŕvéŕ~~~, ñöt~~ thîš~~ dévîçé~~~ öŕ~ ñétwöŕk~~~. Tŕý~~ àgàîñ~~ îñ~ à~ lîttlé~~~ whîlé~~.~]</translation>
    </message>
    <message>
        <source>No channel %1</source>
        <translation>[Ñö~ çhàññél~~~ %1]</translation>
    </message>
    <message>
        <source>Couldn't switch to %1 — check the connection</source>
        <translation>[Çöûldñ~~~'t~ šwîtçh~~~ tö~ %1 — çhéçk~~ thé~~ çöññéçtîöñ~~~~]</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>[Fît~~]</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>[Fîll~~]</translation>
    </message>
    <message>
        <source>Stretch</source>
        <translation>[Štŕétçh~~~]</translation>
    </message>
    <message>
        <source>This stream has no other audio or subtitles</source>
        <translation>[Thîš~~ štŕéàm~~~ hàš~~ ñö~ öthéŕ~~ àûdîö~~ öŕ~ šûbtîtléš~~~~]</translation>
    </message>
    <message>
        <source>Track %1</source>
        <translation>[Tŕàçk~~ %1]</translation>
    </message>
    <message>
        <source>Subtitles off</source>
        <translation>[Šûbtîtléš~~~~ öff~~]</translation>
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
    <name>PlayerExtraButtons</name>
    <message>
        <source>Audio and subtitles</source>
        <translation>[Àûdîö~~ àñd~~ šûbtîtléš~~~~]</translation>
    </message>
    <message>
        <source>Picture: %1</source>
        <translation>[Pîçtûŕé~~~: %1]</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>[Špééd~~]</translation>
    </message>
    <message>
        <source>Stream information</source>
        <translation>[Štŕéàm~~~ îñföŕmàtîöñ~~~~~]</translation>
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
    <message>
        <source>Recently watched</source>
        <translation>[Ŕéçéñtlý~~~~ wàtçhéd~~~]</translation>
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
    <name>ResumeQuestion</name>
    <message>
        <source>You stopped this part way through.</source>
        <translation>[Ýöû~~ štöppéd~~~ thîš~~ pàŕt~~ wàý~~ thŕöûgh~~~.]</translation>
    </message>
    <message>
        <source>Start over</source>
        <translation>[Štàŕt~~ övéŕ~~]</translation>
    </message>
</context>
<context>
    <name>Search</name>
    <message>
        <source>Channels</source>
        <translation>[Çhàññélš~~~~]</translation>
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
        <source>Later today</source>
        <translation>[Làtéŕ~~ tödàý~~]</translation>
    </message>
    <message>
        <source>Type to search channels, movies and series.</source>
        <translation>[Týpé~~ tö~ šéàŕçh~~~ çhàññélš~~~~, mövîéš~~~ àñd~~ šéŕîéš~~~.]</translation>
    </message>
    <message>
        <source>Nothing found for “%1”.</source>
        <translation>[Ñöthîñg~~~ föûñd~~ föŕ~~ “%1”.~]</translation>
    </message>
    <message>
        <source>Reminder set: %1 at %2.</source>
        <translation>[Ŕémîñdéŕ~~~~ šét~~: %1 àt~ %2.~]</translation>
    </message>
    <message>
        <source>Reminder removed.</source>
        <translation>[Ŕémîñdéŕ~~~~ ŕémövéd~~~.]</translation>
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
    <name>Series</name>
    <message>
        <source>Every episode of this season is saved or on its way already.</source>
        <translation>[Évéŕý~~ épîšödé~~~ öf~ thîš~~ šéàšöñ~~~ îš~ šàvéd~~ öŕ~ öñ~ îtš~~ wàý~~ àlŕéàdý~~~.]</translation>
    </message>
    <message numerus="yes">
        <source>%n episode(s) downloading in the background; see Downloads.</source>
        <translation>
            <numerusform>[%n épîšödé~~~(š~) döwñlöàdîñg~~~~~ îñ~ thé~~ bàçkgŕöûñd~~~~; šéé~~ Döwñlöàdš~~~~.]</numerusform>
            <numerusform>[%n épîšödé~~~(š~) döwñlöàdîñg~~~~~ îñ~ thé~~ bàçkgŕöûñd~~~~; šéé~~ Döwñlöàdš~~~~.]</numerusform>
        </translation>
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
    <message>
        <source>This address did not return an M3U playlist.</source>
        <translation>[Thîš~~ àddŕéšš~~~ dîd~~ ñöt~~ ŕétûŕñ~~~ àñ~ M~3Û~ plàýlîšt~~~~.]</translation>
    </message>
    <message>
        <source>This channel has no recorded programmes.</source>
        <translation>[Thîš~~ çhàññél~~~ hàš~~ ñö~ ŕéçöŕdéd~~~~ pŕögŕàmméš~~~~.]</translation>
    </message>
    <message>
        <source>The playlist file could not be opened.</source>
        <translation>[Thé~~ plàýlîšt~~~~ fîlé~~ çöûld~~ ñöt~~ bé~ öpéñéd~~~.]</translation>
    </message>
    <message>
        <source>The playlist is too large to open (more than %1 MB).</source>
        <translation>[Thé~~ plàýlîšt~~~~ îš~ töö~~ làŕgé~~ tö~ öpéñ~~ (möŕé~~ thàñ~~ %1 MB~).]</translation>
    </message>
    <message>
        <source>The playlist is damaged and could not be read.</source>
        <translation>[Thé~~ plàýlîšt~~~~ îš~ dàmàgéd~~~ àñd~~ çöûld~~ ñöt~~ bé~ ŕéàd~~.]</translation>
    </message>
    <message>
        <source>The playlist is too large to open (more than %1 entries).</source>
        <translation>[Thé~~ plàýlîšt~~~~ îš~ töö~~ làŕgé~~ tö~ öpéñ~~ (möŕé~~ thàñ~~ %1 éñtŕîéš~~~).]</translation>
    </message>
    <message>
        <source>The playlist is too large to open (more than %1 million characters of names and addresses).</source>
        <translation>[Thé~~ plàýlîšt~~~~ îš~ töö~~ làŕgé~~ tö~ öpéñ~~ (möŕé~~ thàñ~~ %1 mîllîöñ~~~ çhàŕàçtéŕš~~~~ öf~ ñàméš~~ àñd~~ àddŕéššéš~~~~).~]</translation>
    </message>
    <message>
        <source>Only web addresses (http, https) and local files can be opened.</source>
        <translation>[Öñlý~~ wéb~~ àddŕéššéš~~~~ (http~~, httpš~~) àñd~~ löçàl~~ fîléš~~ çàñ~~ bé~ öpéñéd~~~.]</translation>
    </message>
    <message>
        <source>The guide file could not be found.</source>
        <translation>[Thé~~ gûîdé~~ fîlé~~ çöûld~~ ñöt~~ bé~ föûñd~~.]</translation>
    </message>
    <message>
        <source>The playlist file could not be found.</source>
        <translation>[Thé~~ plàýlîšt~~~~ fîlé~~ çöûld~~ ñöt~~ bé~ föûñd~~.]</translation>
    </message>
    <message>
        <source>The guide could not be saved. Check that the disk is writable.</source>
        <translation>[Thé~~ gûîdé~~ çöûld~~ ñöt~~ bé~ šàvéd~~. Çhéçk~~ thàt~~ thé~~ dîšk~~ îš~ wŕîtàblé~~~~.]</translation>
    </message>
    <message>
        <source>The playlist could not be saved. Check that the disk is writable.</source>
        <translation>[Thé~~ plàýlîšt~~~~ çöûld~~ ñöt~~ bé~ šàvéd~~. Çhéçk~~ thàt~~ thé~~ dîšk~~ îš~ wŕîtàblé~~~~.]</translation>
    </message>
    <message>
        <source>The guide is too large to download (more than %1 MB).</source>
        <translation>[Thé~~ gûîdé~~ îš~ töö~~ làŕgé~~ tö~ döwñlöàd~~~~ (möŕé~~ thàñ~~ %1 MB~).~]</translation>
    </message>
    <message>
        <source>The playlist is too large to download (more than %1 MB).</source>
        <translation>[Thé~~ plàýlîšt~~~~ îš~ töö~~ làŕgé~~ tö~ döwñlöàd~~~~ (möŕé~~ thàñ~~ %1 MB~).]</translation>
    </message>
    <message>
        <source>The guide address returned HTTP %1.</source>
        <translation>[Thé~~ gûîdé~~ àddŕéšš~~~ ŕétûŕñéd~~~~ HTTP~~ %1.]</translation>
    </message>
    <message>
        <source>The playlist address returned HTTP %1.</source>
        <translation>[Thé~~ plàýlîšt~~~~ àddŕéšš~~~ ŕétûŕñéd~~~~ HTTP~~ %1.]</translation>
    </message>
    <message>
        <source>The guide could not be downloaded. Check the address and your connection.</source>
        <translation>[Thé~~ gûîdé~~ çöûld~~ ñöt~~ bé~ döwñlöàdéd~~~~. Çhéçk~~ thé~~ àddŕéšš~~~ àñd~~ ýöûŕ~~ çöññéçtîöñ~~~~.]</translation>
    </message>
    <message>
        <source>The playlist could not be downloaded. Check the address and your connection.</source>
        <translation>[Thé~~ plàýlîšt~~~~ çöûld~~ ñöt~~ bé~ döwñlöàdéd~~~~. Çhéçk~~ thé~~ àddŕéšš~~~ àñd~~ ýöûŕ~~ çöññéçtîöñ~~~~.]</translation>
    </message>
    <message>
        <source>The playlist has no channels or videos.</source>
        <translation>[Thé~~ plàýlîšt~~~~ hàš~~ ñö~ çhàññélš~~~~ öŕ~ vîdéöš~~~.]</translation>
    </message>
    <message>
        <source>The playlist's guide address is not a web address, so it was not opened.</source>
        <translation>[Thé~~ plàýlîšt~~~~'š~ gûîdé~~ àddŕéšš~~~ îš~ ñöt~~ à~ wéb~~ àddŕéšš~~~, šö~ ît~ wàš~~ ñöt~~ öpéñéd~~~.]</translation>
    </message>
    <message>
        <source>The guide file could not be opened.</source>
        <translation>[Thé~~ gûîdé~~ fîlé~~ çöûld~~ ñöt~~ bé~ öpéñéd~~~.]</translation>
    </message>
    <message>
        <source>The guide is too large to read (more than %1 MB).</source>
        <translation>[Thé~~ gûîdé~~ îš~ töö~~ làŕgé~~ tö~ ŕéàd~~ (möŕé~~ thàñ~~ %1 MB~).~]</translation>
    </message>
    <message>
        <source>The guide is too large to read (%1).</source>
        <translation>[Thé~~ gûîdé~~ îš~ töö~~ làŕgé~~ tö~ ŕéàd~~ (%1).~]</translation>
    </message>
    <message>
        <source>The guide could not be read: %1.</source>
        <translation>[Thé~~ gûîdé~~ çöûld~~ ñöt~~ bé~ ŕéàd~~: %1.]</translation>
    </message>
    <message>
        <source>The guide could not be read.</source>
        <translation>[Thé~~ gûîdé~~ çöûld~~ ñöt~~ bé~ ŕéàd~~.]</translation>
    </message>
    <message>
        <source>more than %1 programmes</source>
        <translation>[möŕé~~ thàñ~~ %1 pŕögŕàmméš~~~~]</translation>
    </message>
    <message>
        <source>a text or tag longer than %1 MB</source>
        <translation>[à~ téxt~~ öŕ~ tàg~~ löñgéŕ~~~ thàñ~~ %1 MB~]</translation>
    </message>
    <message>
        <source>The portal connection was closed.</source>
        <translation>[Thé~~ pöŕtàl~~~ çöññéçtîöñ~~~~ wàš~~ çlöšéd~~~.]</translation>
    </message>
    <message>
        <source>The portal has no recording of this programme.</source>
        <translation>[Thé~~ pöŕtàl~~~ hàš~~ ñö~ ŕéçöŕdîñg~~~~ öf~ thîš~~ pŕögŕàmmé~~~~.]</translation>
    </message>
    <message>
        <source>This title won't start — the provider's video server returned nothing for it. Live TV works; try another title or try again later.</source>
        <translation>[Thîš~~ tîtlé~~ wöñ~~'t~ štàŕt~~ — thé~~ pŕövîdéŕ~~~~'š~ vîdéö~~ šéŕvéŕ~~~ ŕétûŕñéd~~~~ ñöthîñg~~~ föŕ~~ ît~. Lîvé~~ TV~ wöŕkš~~; tŕý~~ àñöthéŕ~~~ tîtlé~~ öŕ~ tŕý~~ àgàîñ~~ làtéŕ~~.]</translation>
    </message>
    <message>
        <source>This episode won't start — the provider's video server returned nothing for it. Try another episode or try again later.</source>
        <translation>[Thîš~~ épîšödé~~~ wöñ~~'t~ štàŕt~~ — thé~~ pŕövîdéŕ~~~~'š~ vîdéö~~ šéŕvéŕ~~~ ŕétûŕñéd~~~~ ñöthîñg~~~ föŕ~~ ît~. Tŕý~~ àñöthéŕ~~~ épîšödé~~~ öŕ~ tŕý~~ àgàîñ~~ làtéŕ~~.]</translation>
    </message>
    <message>
        <source>The portal is busy right now (too many requests). Please wait a minute and press Connect again.</source>
        <translation>[Thé~~ pöŕtàl~~~ îš~ bûšý~~ ŕîght~~ ñöw~~ (töö~~ màñý~~ ŕéqûéštš~~~~). Pléàšé~~~ wàît~~ à~ mîñûté~~~ àñd~~ pŕéšš~~ Çöññéçt~~~ àgàîñ~~.]</translation>
    </message>
    <message>
        <source>Portal answered: "%1"</source>
        <translation>[Pöŕtàl~~~ àñšwéŕéd~~~~: "%1"]</translation>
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
    <message>
        <source>%1 — OK changes it</source>
        <translation>[%1 — ÖK~ çhàñgéš~~~ ît~~]</translation>
    </message>
    <message>
        <source>Off — OK changes it</source>
        <translation>[Öff~~ — ÖK~ çhàñgéš~~~ ît~]</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>[Làñgûàgéš~~~~]</translation>
    </message>
    <message>
        <source>Preferred audio language</source>
        <translation>[Pŕéféŕŕéd~~~~ àûdîö~~ làñgûàgé~~~~]</translation>
    </message>
    <message>
        <source>Preferred subtitle language</source>
        <translation>[Pŕéféŕŕéd~~~~ šûbtîtlé~~~~ làñgûàgé~~~~]</translation>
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
    <name>StreamInfoOverlay</name>
    <message>
        <source>Resolution</source>
        <translation>[Ŕéšölûtîöñ~~~~]</translation>
    </message>
    <message>
        <source>%1×%2 at %3 fps</source>
        <translation>[%1×%2 àt~ %3 fpš~~~]</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>[Vîdéö~~]</translation>
    </message>
    <message>
        <source>%1, %2 kbit/s</source>
        <translation>[%1, %2 kbît~~/š~~]</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>[Àûdîö~~]</translation>
    </message>
    <message>
        <source>Decoding</source>
        <translation>[Déçödîñg~~~~]</translation>
    </message>
    <message>
        <source>Graphics card (%1)</source>
        <translation>[Gŕàphîçš~~~~ çàŕd~~ (%1)]</translation>
    </message>
    <message>
        <source>Processor</source>
        <translation>[Pŕöçéššöŕ~~~~]</translation>
    </message>
    <message>
        <source>Dropped frames</source>
        <translation>[Dŕöppéd~~~ fŕàméš~~~]</translation>
    </message>
    <message>
        <source>Buffer</source>
        <translation>[Bûfféŕ~~~]</translation>
    </message>
    <message>
        <source>%1 s ahead (%2 MiB)</source>
        <translation>[%1 š~ àhéàd~~ (%2 MîB~~)~]</translation>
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
    <name>TrackPicker</name>
    <message>
        <source>AUDIO AND SUBTITLES</source>
        <translation>[ÀÛDÎÖ~~ ÀÑD~~ ŠÛBTÎTLÉŠ~~~~]</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>[Àûdîö~~]</translation>
    </message>
    <message>
        <source>Subtitles</source>
        <translation>[Šûbtîtléš~~~~]</translation>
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
    <name>Watch</name>
    <message>
        <source>This download is no longer saved.</source>
        <translation>[Thîš~~ döwñlöàd~~~~ îš~ ñö~ löñgéŕ~~~ šàvéd~~.]</translation>
    </message>
    <message>
        <source>This title can no longer be opened.</source>
        <translation>[Thîš~~ tîtlé~~ çàñ~~ ñö~ löñgéŕ~~~ bé~ öpéñéd~~~.]</translation>
    </message>
</context>
<context>
    <name>WatchSession</name>
    <message>
        <source>Resume from %1</source>
        <translation>[Ŕéšûmé~~~ fŕöm~~ %1]</translation>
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