<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it" sourcelanguage="en">
<context>
    <name>Alert</name>
    <message>
        <source>Are you sure you want to permanently erase the items in the Trash?</source>
        <translation>Vuoi davvero eliminare definitivamente gli elementi nel cestino?</translation>
    </message>
    <message>
        <source>You can’t undo this action.</source>
        <translation>Non puoi annullare questa azione.</translation>
    </message>
    <message>
        <source>Empty Trash</source>
        <translation>Svuota il cestino</translation>
    </message>
    <message>
        <source>Quit the app, then try again.</source>
        <translation>Esci dall’app e riprova.</translation>
    </message>
    <message>
        <source>Couldn’t Change Open at Login</source>
        <translation>Impossibile modificare “Apri al login”</translation>
    </message>
    <message>
        <source>Couldn’t update the Login Items list.</source>
        <translation>Impossibile aggiornare l’elenco degli elementi login.</translation>
    </message>
    <message>
        <source>Open at Login isn’t available on this computer.</source>
        <translation>“Apri al login” non è disponibile su questo computer.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Can’t open “%1”</source>
        <translation>Impossibile aprire “%1”</translation>
    </message>
</context>
<context>
    <name>FileManager</name>
    <message>
        <source>Open in %1</source>
        <translation>Apri in %1</translation>
    </message>
    <message>
        <source>Show in %1</source>
        <translation>Mostra in %1</translation>
    </message>
    <message>
        <source>1 More in %1</source>
        <translation>Altro 1 in %1</translation>
    </message>
    <message>
        <source>%2 More in %1</source>
        <translation>Altri %2 in %1</translation>
    </message>
    <message>
        <source>Allow %1 automation to see what’s in the Trash</source>
        <translation>Consenti l’automazione di %1 per vedere il contenuto del cestino</translation>
    </message>
    <message>
        <source>Open in %1 to see the rest</source>
        <translation>Apri in %1 per vedere il resto</translation>
    </message>
</context>
<context>
    <name>FinderWindowContentsError</name>
    <message>
        <source>%1 is temporarily unavailable</source>
        <translation>%1 non è temporaneamente disponibile</translation>
    </message>
    <message>
        <source>Can’t locate this %1 window</source>
        <translation>Impossibile trovare questa finestra di %1</translation>
    </message>
    <message>
        <source>This %1 window isn’t supported</source>
        <translation>Questa finestra di %1 non è supportata</translation>
    </message>
    <message>
        <source>Permission to control %1 is required</source>
        <translation>È necessaria l’autorizzazione a controllare %1</translation>
    </message>
    <message>
        <source>Accessibility permission required</source>
        <translation>Autorizzazione Accessibilità necessaria</translation>
    </message>
</context>
<context>
    <name>IssueKind</name>
    <message>
        <source>An extra cell appeared</source>
        <translation>È comparsa una cella in più</translation>
    </message>
    <message>
        <source>Its windows couldn&apos;t be read for a while; its cells may have lagged</source>
        <translation>Per un po’ non è stato possibile leggere le sue finestre; le sue celle potrebbero essere rimaste indietro</translation>
    </message>
    <message>
        <source>The taskbar kept showing and hiding around full screen</source>
        <translation>La barra delle applicazioni continuava a comparire e scomparire attorno al tutto schermo</translation>
    </message>
    <message>
        <source>A maximized window couldn&apos;t be kept clear of the taskbar, so adjusting it was paused</source>
        <translation>Non è stato possibile tenere una finestra ingrandita lontana dalla barra, quindi la regolazione è stata sospesa</translation>
    </message>
    <message>
        <source>Fixed automatically</source>
        <translation>Risolto automaticamente</translation>
    </message>
    <message>
        <source>Recorded</source>
        <translation>Registrato</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>Add Folder…</source>
        <translation>Aggiungi cartella…</translation>
    </message>
    <message>
        <source>Clear Shelf</source>
        <translation>Svuota scaffale</translation>
    </message>
    <message>
        <source>Close Window</source>
        <translation>Chiudi finestra</translation>
    </message>
    <message>
        <source>Connect to Server…</source>
        <translation>Connessione al server…</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copia</translation>
    </message>
    <message>
        <source>Copy Name</source>
        <translation>Copia nome</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>Copia percorso</translation>
    </message>
    <message>
        <source>Display as</source>
        <translation>Mostra come</translation>
    </message>
    <message>
        <source>Empty Trash…</source>
        <translation>Svuota il cestino…</translation>
    </message>
    <message>
        <source>Empty Trash</source>
        <translation>Svuota il cestino</translation>
    </message>
    <message>
        <source>Force Quit</source>
        <translation>Uscita forzata</translation>
    </message>
    <message>
        <source>Go to Folder…</source>
        <translation>Vai alla cartella…</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Nascondi</translation>
    </message>
    <message>
        <source>Hide App</source>
        <translation>Nascondi app</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Riduci</translation>
    </message>
    <message>
        <source>Minimized</source>
        <translation>Ridotta</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>Sposta nel cestino</translation>
    </message>
    <message>
        <source>New Window</source>
        <translation>Nuova finestra</translation>
    </message>
    <message>
        <source>No Apps Available</source>
        <translation>Nessuna app disponibile</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Apri</translation>
    </message>
    <message>
        <source>Open Shelf</source>
        <translation>Apri scaffale</translation>
    </message>
    <message>
        <source>Open Trash</source>
        <translation>Apri il cestino</translation>
    </message>
    <message>
        <source>Open With</source>
        <translation>Apri con</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opzioni</translation>
    </message>
    <message>
        <source>Pin to Left Side of Taskbar</source>
        <translation>Fissa a sinistra nella barra delle applicazioni</translation>
    </message>
    <message>
        <source>Pin to Taskbar</source>
        <translation>Fissa nella barra delle applicazioni</translation>
    </message>
    <message>
        <source>Preview Contents</source>
        <translation>Anteprima contenuto</translation>
    </message>
    <message>
        <source>Quit App</source>
        <translation>Esci dall’app</translation>
    </message>
    <message>
        <source>Recent Folders</source>
        <translation>Cartelle recenti</translation>
    </message>
    <message>
        <source>Most Used Files</source>
        <translation>File più usati</translation>
    </message>
    <message>
        <source>Remove from Shelf</source>
        <translation>Rimuovi dallo scaffale</translation>
    </message>
    <message>
        <source>Remove from Taskbar</source>
        <translation>Rimuovi dalla barra delle applicazioni</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Ripristina</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Mostra</translation>
    </message>
    <message>
        <source>Sort by</source>
        <translation>Ordina per</translation>
    </message>
    <message>
        <source>View content as</source>
        <translation>Visualizza contenuto come</translation>
    </message>
    <message>
        <source>Date Added</source>
        <translation>Data aggiunta</translation>
    </message>
    <message>
        <source>Date Created</source>
        <translation>Data creazione</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>Data modifica</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Cartella</translation>
    </message>
    <message>
        <source>Stack</source>
        <translation>Pila</translation>
    </message>
    <message>
        <source>Fan</source>
        <translation>Ventaglio</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>Griglia</translation>
    </message>
    <message>
        <source>List</source>
        <translation>Elenco</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatico</translation>
    </message>
    <message>
        <source>Keep in Taskbar</source>
        <translation>Mantieni nella barra delle applicazioni</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>No connected mouse supports reversing.</source>
        <translation>Nessun mouse collegato supporta l’inversione dello scorrimento.</translation>
    </message>
    <message>
        <source>Can’t Use This Shortcut</source>
        <translation>Impossibile usare questa abbreviazione</translation>
    </message>
    <message>
        <source>Couldn’t Register the Shortcut</source>
        <translation>Impossibile registrare l’abbreviazione</translation>
    </message>
    <message>
        <source>%1 is already taken by another app. The previous shortcut stays active.</source>
        <translation>%1 è già usato da un’altra app. L’abbreviazione precedente resta attiva.</translation>
    </message>
    <message>
        <source>Use at least one of Ctrl, Alt or Super.</source>
        <translation>Usa almeno uno tra Ctrl, Alt o Super.</translation>
    </message>
    <message>
        <source>Alt alone or Alt+Shift belongs to the applications’ menus.</source>
        <translation>Alt da solo o Alt+Maiusc appartiene ai menu delle applicazioni.</translation>
    </message>
    <message>
        <source>This combination belongs to the desktop (Ctrl+Alt+D shows the desktop; Super+Alt is kept for the desktop’s own keys).</source>
        <translation>Questa combinazione appartiene alla scrivania (Ctrl+Alt+D mostra la scrivania; Super+Alt è riservato ai suoi tasti).</translation>
    </message>
    <message>
        <source>Escape, Backspace and Delete can’t be the key.</source>
        <translation>Esc, Backspace e Canc non possono essere il tasto.</translation>
    </message>
    <message>
        <source>This key can’t be used as the shortcut key.</source>
        <translation>Questo tasto non può essere usato per l’abbreviazione.</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Più tardi</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Predict full-screen transitions to prevent taskbar flicker</source>
        <translation>Prevedi il passaggio a tutto schermo per evitare lo sfarfallio</translation>
    </message>
    <message>
        <source>To keep the taskbar from flashing when a window goes full screen, Corvelle hides it as soon as you ask for full screen. It therefore watches the key presses of the whole session and recognizes only the full-screen keys (F11 and Super+Ctrl+F) and the keys that switch desktops (Super+Left/Right arrow). What you type is never recorded, logged, or sent anywhere. Turning this off stops the watching completely.</source>
        <translation>Per evitare che la barra delle applicazioni lampeggi quando una finestra passa a tutto schermo, Corvelle la nasconde appena richiedi il tutto schermo. Per questo osserva i tasti premuti nell’intera sessione e riconosce solo i tasti del tutto schermo (F11 e Super+Ctrl+F) e quelli che cambiano scrivania (Super+freccia sinistra/destra). Ciò che digiti non viene mai registrato, salvato nei log o inviato. Disattivando l’opzione l’osservazione si ferma del tutto.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Lingua</translation>
    </message>
    <message>
        <source>The language change takes effect after Corvelle restarts.</source>
        <translation>La nuova lingua avrà effetto dopo il riavvio di Corvelle.</translation>
    </message>
    <message>
        <source>Restart Corvelle</source>
        <translation>Riavvia Corvelle</translation>
    </message>
    <message>
        <source>No Update Service</source>
        <translation>Nessun servizio di aggiornamento</translation>
    </message>
    <message>
        <source>Corvelle is updated with the rest of your system, by its package manager.</source>
        <translation>Corvelle viene aggiornato con il resto del sistema, dal suo gestore dei pacchetti.</translation>
    </message>
    <message>
        <source>%1 in the last two weeks</source>
        <translation>%1 nelle ultime due settimane</translation>
    </message>
    <message>
        <source>%1 more — Copy Report includes all of them.</source>
        <translation>Altri %1 — “Copia rapporto” li include tutti.</translation>
    </message>
    <message>
        <source>Couldn’t collect diagnostics. Try collecting again.</source>
        <translation>Impossibile raccogliere la diagnostica. Riprova.</translation>
    </message>
    <message>
        <source>Collecting…</source>
        <translation>Raccolta in corso…</translation>
    </message>
    <message>
        <source>Collected at %1</source>
        <translation>Raccolto alle %1</translation>
    </message>
    <message>
        <source>%1 times</source>
        <translation>%1 volte</translation>
    </message>
    <message>
        <source>Remove Attachment</source>
        <translation>Rimuovi allegato</translation>
    </message>
    <message>
        <source>Ran into a problem or have an idea? Write to us here.</source>
        <translation>Hai un problema o un’idea? Scrivici qui.</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Add Screenshot or Recording…</source>
        <translation>Aggiungi istantanea o registrazione…</translation>
    </message>
    <message>
        <source>Attach Diagnostics</source>
        <translation>Allega diagnostica</translation>
    </message>
    <message>
        <source>Include Window Titles</source>
        <translation>Includi i titoli delle finestre</translation>
    </message>
    <message>
        <source>Collect Again</source>
        <translation>Raccogli di nuovo</translation>
    </message>
    <message>
        <source>Email or WeChat ID (optional)</source>
        <translation>Email o ID WeChat (facoltativo)</translation>
    </message>
    <message>
        <source>Only your message, the contact you enter, the app version, your system’s version, the interface language, the attachments you add (kept for at most 90 days) and diagnostics you choose to attach (app list and window state) are sent.</source>
        <translation>Vengono inviati solo il tuo messaggio, il contatto inserito, la versione dell’app, la versione del sistema, la lingua dell’interfaccia, gli allegati aggiunti (conservati al massimo 90 giorni) e la diagnostica che scegli di allegare (elenco app e stato delle finestre).</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Controlla aggiornamenti…</translation>
    </message>
    <message>
        <source>Check for updates automatically</source>
        <translation>Controlla automaticamente gli aggiornamenti</translation>
    </message>
    <message>
        <source>Download and install updates automatically</source>
        <translation>Scarica e installa automaticamente gli aggiornamenti</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Aspetto</translation>
    </message>
    <message>
        <source>Mark the active window with a bar</source>
        <translation>Segna la finestra attiva con una barra</translation>
    </message>
    <message>
        <source>Reset to Default</source>
        <translation>Ripristina predefinito</translation>
    </message>
    <message>
        <source>Show/hide taskbar shortcut</source>
        <translation>Abbreviazione per mostrare/nascondere la barra</translation>
    </message>
    <message>
        <source>Reverse mouse scroll direction</source>
        <translation>Inverti la direzione di scorrimento del mouse</translation>
    </message>
    <message>
        <source>Show Setup Guide Again</source>
        <translation>Mostra di nuovo la guida iniziale</translation>
    </message>
    <message>
        <source>Diagnostic Report</source>
        <translation>Rapporto diagnostico</translation>
    </message>
    <message>
        <source>The windows, permissions and settings Corvelle currently sees. Your home directory is shown as ~.</source>
        <translation>Le finestre, i permessi e le impostazioni che Corvelle vede ora. La tua cartella Inizio è indicata come ~.</translation>
    </message>
    <message>
        <source>Event Log</source>
        <translation>Registro eventi</translation>
    </message>
    <message>
        <source>Corvelle hasn&apos;t noticed anything unusual in the last two weeks.</source>
        <translation>Corvelle non ha notato nulla di insolito nelle ultime due settimane.</translation>
    </message>
    <message>
        <source>Only problems Corvelle can notice by itself are listed here.</source>
        <translation>Qui sono elencati solo i problemi che Corvelle può notare da solo.</translation>
    </message>
    <message>
        <source>Problems Corvelle doesn&apos;t notice itself, such as an extra cell, won&apos;t appear here. If you see one, click Copy Report while it&apos;s still on screen.</source>
        <translation>I problemi che Corvelle non nota da solo, come una cella in più, non compaiono qui. Se ne vedi uno, fai clic su “Copia rapporto” mentre è ancora sullo schermo.</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Copiato</translation>
    </message>
    <message>
        <source>Copy Report</source>
        <translation>Copia rapporto</translation>
    </message>
    <message>
        <source>Choose screenshots or screen recordings to send with your feedback.</source>
        <translation>Scegli istantanee o registrazioni dello schermo da inviare con il tuo feedback.</translation>
    </message>
    <message>
        <source>Attach</source>
        <translation>Allega</translation>
    </message>
    <message>
        <source>Press new shortcut…</source>
        <translation>Premi la nuova abbreviazione…</translation>
    </message>
    <message>
        <source>Collecting diagnostics…</source>
        <translation>Raccolta della diagnostica…</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Generali</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Avanzate</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation>Diagnostica</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Version %1 (%2)</source>
        <translation>Versione %1 (%2)</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Versione %1</translation>
    </message>
    <message>
        <source>Version (%1)</source>
        <translation>Versione (%1)</translation>
    </message>
    <message>
        <source>Not Installed</source>
        <translation>Non installato</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Chiaro</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Scuro</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Sistema</translation>
    </message>
    <message>
        <source>Bug Report</source>
        <translation>Segnalazione di bug</translation>
    </message>
    <message>
        <source>Feature Suggestion</source>
        <translation>Suggerimento di funzione</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Altro</translation>
    </message>
    <message>
        <source>What went wrong? What did you do when it happened? Paste any details that might help.</source>
        <translation>Cosa è andato storto? Cosa stavi facendo quando è successo? Incolla qualsiasi dettaglio utile.</translation>
    </message>
    <message>
        <source>What should Corvelle add or improve? Tell us how you'd use it.</source>
        <translation>Cosa dovrebbe aggiungere o migliorare Corvelle? Raccontaci come lo useresti.</translation>
    </message>
    <message>
        <source>Anything you want to say — write it here.</source>
        <translation>Qualunque cosa tu voglia dire, scrivila qui.</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Invia</translation>
    </message>
    <message>
        <source>Sending…</source>
        <translation>Invio…</translation>
    </message>
    <message>
        <source>Feedback Sent</source>
        <translation>Feedback inviato</translation>
    </message>
    <message>
        <source>Thanks — we read every message.</source>
        <translation>Grazie, leggiamo ogni messaggio.</translation>
    </message>
    <message>
        <source>Can’t Send Right Now</source>
        <translation>Impossibile inviare ora</translation>
    </message>
    <message>
        <source>Check your network connection and try again, or email</source>
        <translation>Controlla la connessione di rete e riprova, oppure scrivi a</translation>
    </message>
    <message>
        <source>Sending Too Often</source>
        <translation>Invii troppo frequenti</translation>
    </message>
    <message>
        <source>You’ve sent too many messages in a short time. Try again in a little while — your message and attachments are still here.</source>
        <translation>Hai inviato troppi messaggi in poco tempo. Riprova tra poco: il messaggio e gli allegati sono ancora qui.</translation>
    </message>
    <message>
        <source>Attachment Limit Reached for Today</source>
        <translation>Limite giornaliero di allegati raggiunto</translation>
    </message>
    <message>
        <source>Today’s attachment allowance is used up. Remove the attachments to send just the text, try again tomorrow, or email</source>
        <translation>La quota di allegati di oggi è esaurita. Rimuovi gli allegati per inviare solo il testo, riprova domani oppure scrivi a</translation>
    </message>
    <message>
        <source>The Server Didn’t Accept It</source>
        <translation>Il server non l’ha accettato</translation>
    </message>
    <message>
        <source>Your message or attachments were not accepted. Try shortening the message or using a different file, or email</source>
        <translation>Il messaggio o gli allegati non sono stati accettati. Prova ad accorciare il messaggio o a usare un altro file, oppure scrivi a</translation>
    </message>
    <message>
        <source>Feedback Is Unavailable</source>
        <translation>Il feedback non è disponibile</translation>
    </message>
    <message>
        <source>The feedback service is temporarily unavailable. Try again later, or email</source>
        <translation>Il servizio di feedback è temporaneamente non disponibile. Riprova più tardi oppure scrivi a</translation>
    </message>
    <message>
        <source>An Attachment Can’t Be Read</source>
        <translation>Impossibile leggere un allegato</translation>
    </message>
    <message>
        <source>It may have been moved or deleted. Remove it and add it again.</source>
        <translation>Potrebbe essere stato spostato o eliminato. Rimuovilo e aggiungilo di nuovo.</translation>
    </message>
    <message>
        <source>Message Is Empty</source>
        <translation>Il messaggio è vuoto</translation>
    </message>
    <message>
        <source>Write something first.</source>
        <translation>Scrivi prima qualcosa.</translation>
    </message>
    <message>
        <source>Message Is Too Long</source>
        <translation>Il messaggio è troppo lungo</translation>
    </message>
    <message>
        <source>Keep it under 2000 characters.</source>
        <translation>Resta sotto i 2000 caratteri.</translation>
    </message>
    <message>
        <source>Contact Is Too Long</source>
        <translation>Il contatto è troppo lungo</translation>
    </message>
    <message>
        <source>Keep it under 120 characters.</source>
        <translation>Resta sotto i 120 caratteri.</translation>
    </message>
    <message>
        <source>Image Is Too Large</source>
        <translation>L’immagine è troppo grande</translation>
    </message>
    <message>
        <source>Each image must be 10 MB or smaller.</source>
        <translation>Ogni immagine deve essere di 10 MB o meno.</translation>
    </message>
    <message>
        <source>Video Is Too Large</source>
        <translation>Il video è troppo grande</translation>
    </message>
    <message>
        <source>Each video must be 30 MB or smaller.</source>
        <translation>Ogni video deve essere di 30 MB o meno.</translation>
    </message>
    <message>
        <source>Too Many Attachments</source>
        <translation>Troppi allegati</translation>
    </message>
    <message>
        <source>You can attach up to 3 files. Remove one first.</source>
        <translation>Puoi allegare fino a 3 file. Rimuovine prima uno.</translation>
    </message>
    <message>
        <source>File Type Not Supported</source>
        <translation>Tipo di file non supportato</translation>
    </message>
    <message>
        <source>Attach a screenshot (PNG, JPEG, GIF, HEIC) or a screen recording (MOV, MP4).</source>
        <translation>Allega uno screenshot (PNG, JPEG, GIF, HEIC) o una registrazione dello schermo (MOV, MP4).</translation>
    </message>
    <message>
        <source>Attachments Are Too Large</source>
        <translation>Gli allegati sono troppo grandi</translation>
    </message>
    <message>
        <source>All attachments together must be 40 MB or smaller.</source>
        <translation>Tutti gli allegati insieme devono essere di 40 MB o meno.</translation>
    </message>
    <message>
        <source>Can’t Read That File</source>
        <translation>Impossibile leggere il file</translation>
    </message>
    <message>
        <source>The file could not be read. Try choosing it again.</source>
        <translation>Impossibile leggere il file. Prova a sceglierlo di nuovo.</translation>
    </message>
    <message>
        <source>Flips mouse-wheel scrolling for every application. Touchpads are not affected. Corvelle only inverts the direction values of scroll-wheel events; nothing is recorded or sent anywhere. If another tool or the desktop’s own setting also reverses the wheel, the two cancel out — keep only one.</source>
        <translation>Inverte lo scorrimento della rotella del mouse in tutte le applicazioni. I touchpad non sono interessati. Corvelle inverte solo i valori di direzione degli eventi della rotella; nulla viene registrato o inviato. Se anche un altro strumento o l’impostazione del desktop inverte la rotella, i due si annullano: tienine solo uno.</translation>
    </message>
</context>
<context>
    <name>StatusMenu</name>
    <message>
        <source>Accessibility Permission Required</source>
        <translation>Autorizzazione Accessibilità necessaria</translation>
    </message>
    <message>
        <source>Open at Login</source>
        <translation>Apri al login</translation>
    </message>
    <message>
        <source>Open at Login (Pending Approval)</source>
        <translation>Apri al login (in attesa di approvazione)</translation>
    </message>
    <message>
        <source>Open at Login (Unavailable)</source>
        <translation>Apri al login (non disponibile)</translation>
    </message>
    <message>
        <source>Open Login Items Settings…</source>
        <translation>Apri impostazioni elementi login…</translation>
    </message>
    <message>
        <source>Corvelle (%1 to show/hide)</source>
        <translation>Corvelle (%1 per mostrare/nascondere)</translation>
    </message>
    <message>
        <source>Corvelle</source>
        <translation>Corvelle</translation>
    </message>
    <message>
        <source>Corvelle wake delay</source>
        <translation>Ritardo di comparsa di Corvelle</translation>
    </message>
    <message>
        <source>Taskbar Size</source>
        <translation>Dimensione barra delle applicazioni</translation>
    </message>
    <message>
        <source>Single/Multi-Display Mode</source>
        <translation>Modalità uno/più schermi</translation>
    </message>
    <message>
        <source>Show Shelf</source>
        <translation>Mostra scaffale</translation>
    </message>
    <message>
        <source>Show Trash</source>
        <translation>Mostra cestino</translation>
    </message>
    <message>
        <source>Show app name on hover</source>
        <translation>Mostra il nome dell’app al passaggio</translation>
    </message>
    <message>
        <source>Keep maximized windows above the taskbar</source>
        <translation>Mantieni le finestre ingrandite sopra la barra delle applicazioni</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Impostazioni…</translation>
    </message>
    <message>
        <source>Quit Corvelle</source>
        <translation>Esci da Corvelle</translation>
    </message>
    <message>
        <source>Always Visible</source>
        <translation>Sempre visibile</translation>
    </message>
    <message>
        <source>Never Wake</source>
        <translation>Non mostrare mai</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>Sempre</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Mai</translation>
    </message>
    <message>
        <source>Follows the pointer</source>
        <translation>Segue il puntatore</translation>
    </message>
    <message>
        <source>Mirrored bars</source>
        <translation>Barre duplicate</translation>
    </message>
    <message>
        <source>Multi-display mode</source>
        <translation>Modalità più schermi</translation>
    </message>
    <message>
        <source>Separate bar per display</source>
        <translation>Una barra per schermo</translation>
    </message>
    <message>
        <source>Single-display mode</source>
        <translation>Modalità schermo singolo</translation>
    </message>
    <message>
        <source>Hover a screen&apos;s bottom edge to switch</source>
        <translation>Passa sul bordo inferiore di uno schermo per cambiare</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Applica</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Piccola</translation>
    </message>
    <message>
        <source>Large</source>
        <translation>Grande</translation>
    </message>
    <message>
        <source>The Vuze (⌥⌘D to show/hide)</source>
        <translation>Vuze (⌥⌘D per mostrare/nascondere)</translation>
    </message>
    <message>
        <source>The Vuze will restart</source>
        <translation>Vuze verrà riavviato</translation>
    </message>
</context>
<context>
    <name>Taskbar</name>
    <message>
        <source>Taskbar</source>
        <translation>Barra delle applicazioni</translation>
    </message>
</context>
<context>
    <name>WindowList</name>
    <message>
        <source>%1 — Desktop %2</source>
        <translation>%1 — Scrivania %2</translation>
    </message>
</context>
<context>
    <name>Popup</name>
    <message>
        <source>Trash</source>
        <translation>Cestino</translation>
    </message>
    <message>
        <source>Reading Trash…</source>
        <translation>Lettura del cestino…</translation>
    </message>
    <message>
        <source>Trash is empty</source>
        <translation>Il cestino è vuoto</translation>
    </message>
    <message>
        <source>Empty Trash…</source>
        <translation>Svuota il cestino…</translation>
    </message>
    <message>
        <source>Shelf</source>
        <translation>Scaffale</translation>
    </message>
    <message>
        <source>Drag files here to park them</source>
        <translation>Trascina qui i file per parcheggiarli</translation>
    </message>
    <message>
        <source>Some items can’t be accessed. Check that you may read their folder.</source>
        <translation>Alcuni elementi non sono accessibili. Verifica di poter leggere la loro cartella.</translation>
    </message>
    <message>
        <source>Can’t read this folder</source>
        <translation>Impossibile leggere questa cartella</translation>
    </message>
    <message>
        <source>Drawer</source>
        <translation>Cassetto</translation>
    </message>
    <message>
        <source>Drag apps here</source>
        <translation>Trascina qui le app</translation>
    </message>
</context>
</TS>
