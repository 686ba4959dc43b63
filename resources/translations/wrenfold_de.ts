<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>Alert</name>
    <message>
        <source>Are you sure you want to permanently erase the items in the Trash?</source>
        <translation>Möchtest du die Objekte im Papierkorb wirklich endgültig löschen?</translation>
    </message>
    <message>
        <source>You can’t undo this action.</source>
        <translation>Du kannst diese Aktion nicht widerrufen.</translation>
    </message>
    <message>
        <source>Empty Trash</source>
        <translation>Papierkorb entleeren</translation>
    </message>
    <message>
        <source>Quit the app, then try again.</source>
        <translation>Beende die App und versuche es erneut.</translation>
    </message>
    <message>
        <source>Couldn’t Change Open at Login</source>
        <translation>„Bei Anmeldung öffnen“ konnte nicht geändert werden</translation>
    </message>
    <message>
        <source>Couldn’t update the Login Items list.</source>
        <translation>Die Liste der Anmeldeobjekte konnte nicht aktualisiert werden.</translation>
    </message>
    <message>
        <source>Open at Login isn’t available on this computer.</source>
        <translation>„Bei Anmeldung öffnen“ ist auf diesem Computer nicht verfügbar.</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Can’t open “%1”</source>
        <translation>„%1“ kann nicht geöffnet werden</translation>
    </message>
</context>
<context>
    <name>FileManager</name>
    <message>
        <source>Open in %1</source>
        <translation>In „%1“ öffnen</translation>
    </message>
    <message>
        <source>Show in %1</source>
        <translation>In „%1“ zeigen</translation>
    </message>
    <message>
        <source>1 More in %1</source>
        <translation>1 weiteres in „%1“</translation>
    </message>
    <message>
        <source>%2 More in %1</source>
        <translation>%2 weitere in „%1“</translation>
    </message>
    <message>
        <source>Allow %1 automation to see what’s in the Trash</source>
        <translation>Automation von „%1“ erlauben, um den Papierkorb zu sehen</translation>
    </message>
    <message>
        <source>Open in %1 to see the rest</source>
        <translation>In „%1“ öffnen, um den Rest zu sehen</translation>
    </message>
</context>
<context>
    <name>FinderWindowContentsError</name>
    <message>
        <source>%1 is temporarily unavailable</source>
        <translation>„%1“ ist vorübergehend nicht verfügbar</translation>
    </message>
    <message>
        <source>Can’t locate this %1 window</source>
        <translation>Dieses „%1“-Fenster wurde nicht gefunden</translation>
    </message>
    <message>
        <source>This %1 window isn’t supported</source>
        <translation>Dieses „%1“-Fenster wird nicht unterstützt</translation>
    </message>
    <message>
        <source>Permission to control %1 is required</source>
        <translation>Die Erlaubnis, „%1“ zu steuern, ist erforderlich</translation>
    </message>
    <message>
        <source>Accessibility permission required</source>
        <translation>Bedienungshilfen-Berechtigung erforderlich</translation>
    </message>
</context>
<context>
    <name>IssueKind</name>
    <message>
        <source>An extra cell appeared</source>
        <translation>Eine zusätzliche Zelle ist erschienen</translation>
    </message>
    <message>
        <source>Its windows couldn&apos;t be read for a while; its cells may have lagged</source>
        <translation>Seine Fenster konnten eine Weile nicht gelesen werden; seine Zellen hingen womöglich hinterher</translation>
    </message>
    <message>
        <source>The taskbar kept showing and hiding around full screen</source>
        <translation>Die Taskleiste wurde rund um den Vollbildmodus ständig ein- und ausgeblendet</translation>
    </message>
    <message>
        <source>A maximized window couldn&apos;t be kept clear of the taskbar, so adjusting it was paused</source>
        <translation>Ein maximiertes Fenster konnte nicht von der Taskleiste freigehalten werden; das Anpassen wurde pausiert</translation>
    </message>
    <message>
        <source>Fixed automatically</source>
        <translation>Automatisch behoben</translation>
    </message>
    <message>
        <source>Recorded</source>
        <translation>Aufgezeichnet</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>Add Folder…</source>
        <translation>Ordner hinzufügen …</translation>
    </message>
    <message>
        <source>Clear Shelf</source>
        <translation>Ablage leeren</translation>
    </message>
    <message>
        <source>Close Window</source>
        <translation>Fenster schließen</translation>
    </message>
    <message>
        <source>Connect to Server…</source>
        <translation>Mit Server verbinden …</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Copy Name</source>
        <translation>Namen kopieren</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>Pfad kopieren</translation>
    </message>
    <message>
        <source>Display as</source>
        <translation>Anzeigen als</translation>
    </message>
    <message>
        <source>Empty Trash…</source>
        <translation>Papierkorb entleeren …</translation>
    </message>
    <message>
        <source>Empty Trash</source>
        <translation>Papierkorb entleeren</translation>
    </message>
    <message>
        <source>Force Quit</source>
        <translation>Sofort beenden</translation>
    </message>
    <message>
        <source>Go to Folder…</source>
        <translation>Gehe zum Ordner …</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <source>Hide App</source>
        <translation>App ausblenden</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Minimized</source>
        <translation>Minimiert</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>In den Papierkorb legen</translation>
    </message>
    <message>
        <source>New Window</source>
        <translation>Neues Fenster</translation>
    </message>
    <message>
        <source>No Apps Available</source>
        <translation>Keine Apps verfügbar</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Open Shelf</source>
        <translation>Ablage öffnen</translation>
    </message>
    <message>
        <source>Open Trash</source>
        <translation>Papierkorb öffnen</translation>
    </message>
    <message>
        <source>Open With</source>
        <translation>Öffnen mit</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Pin to Left Side of Taskbar</source>
        <translation>Links in der Taskleiste anheften</translation>
    </message>
    <message>
        <source>Pin to Taskbar</source>
        <translation>In der Taskleiste anheften</translation>
    </message>
    <message>
        <source>Preview Contents</source>
        <translation>Inhalt anzeigen</translation>
    </message>
    <message>
        <source>Quit App</source>
        <translation>App beenden</translation>
    </message>
    <message>
        <source>Recent Folders</source>
        <translation>Benutzte Ordner</translation>
    </message>
    <message>
        <source>Most Used Files</source>
        <translation>Meistbenutzte Dateien</translation>
    </message>
    <message>
        <source>Remove from Shelf</source>
        <translation>Aus der Ablage entfernen</translation>
    </message>
    <message>
        <source>Remove from Taskbar</source>
        <translation>Aus der Taskleiste entfernen</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Einblenden</translation>
    </message>
    <message>
        <source>Sort by</source>
        <translation>Sortieren nach</translation>
    </message>
    <message>
        <source>View content as</source>
        <translation>Inhalt anzeigen als</translation>
    </message>
    <message>
        <source>Date Added</source>
        <translation>Hinzugefügt am</translation>
    </message>
    <message>
        <source>Date Created</source>
        <translation>Erstellt am</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>Geändert am</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Stack</source>
        <translation>Stapel</translation>
    </message>
    <message>
        <source>Fan</source>
        <translation>Fächer</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>Raster</translation>
    </message>
    <message>
        <source>List</source>
        <translation>Liste</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Can’t Use This Shortcut</source>
        <translation>Dieser Kurzbefehl kann nicht verwendet werden</translation>
    </message>
    <message>
        <source>Couldn’t Register the Shortcut</source>
        <translation>Kurzbefehl konnte nicht registriert werden</translation>
    </message>
    <message>
        <source>%1 is already taken by another app. The previous shortcut stays active.</source>
        <translation>%1 wird bereits von einer anderen App verwendet. Der bisherige Kurzbefehl bleibt aktiv.</translation>
    </message>
    <message>
        <source>Use at least one of Ctrl, Alt or Super.</source>
        <translation>Verwende mindestens eine der Tasten Strg, Alt oder Super.</translation>
    </message>
    <message>
        <source>Alt alone or Alt+Shift belongs to the applications’ menus.</source>
        <translation>Alt allein oder Alt+Umschalt gehört den Menüs der Programme.</translation>
    </message>
    <message>
        <source>This combination belongs to the desktop (Ctrl+Alt+D shows the desktop; Super+Alt is kept for the desktop’s own keys).</source>
        <translation>Diese Kombination gehört der Arbeitsumgebung (Strg+Alt+D zeigt den Schreibtisch; Super+Alt ist für ihre eigenen Tasten reserviert).</translation>
    </message>
    <message>
        <source>Escape, Backspace and Delete can’t be the key.</source>
        <translation>Esc, Rücktaste und Entf können nicht die Taste sein.</translation>
    </message>
    <message>
        <source>This key can’t be used as the shortcut key.</source>
        <translation>Diese Taste kann nicht für den Kurzbefehl verwendet werden.</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Später</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Predict full-screen transitions to prevent taskbar flicker</source>
        <translation>Vollbildwechsel vorhersehen, damit die Taskleiste nicht flackert</translation>
    </message>
    <message>
        <source>To keep the taskbar from flashing when a window goes full screen, Corvelle hides it as soon as you ask for full screen. It therefore watches the key presses of the whole session and recognizes only the full-screen keys (F11 and Super+Ctrl+F) and the keys that switch desktops (Super+Left/Right arrow). What you type is never recorded, logged, or sent anywhere. Turning this off stops the watching completely.</source>
        <translation>Damit die Taskleiste nicht aufblitzt, wenn ein Fenster in den Vollbildmodus wechselt, blendet Corvelle sie aus, sobald du den Vollbildmodus anforderst. Dazu beobachtet es die Tastendrücke der ganzen Sitzung und erkennt nur die Vollbildtasten (F11 und Super+Strg+F) und die Tasten zum Wechseln der Arbeitsfläche (Super+Pfeil links/rechts). Was du tippst, wird nie aufgezeichnet, protokolliert oder irgendwohin gesendet. Wenn du dies ausschaltest, endet die Beobachtung vollständig.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>The language change takes effect after Corvelle restarts.</source>
        <translation>Die neue Sprache gilt nach einem Neustart von Corvelle.</translation>
    </message>
    <message>
        <source>Restart Corvelle</source>
        <translation>Corvelle neu starten</translation>
    </message>
    <message>
        <source>No Update Service</source>
        <translation>Kein Aktualisierungsdienst</translation>
    </message>
    <message>
        <source>Corvelle is updated with the rest of your system, by its package manager.</source>
        <translation>Corvelle wird zusammen mit dem übrigen System über dessen Paketverwaltung aktualisiert.</translation>
    </message>
    <message>
        <source>%1 in the last two weeks</source>
        <translation>%1 in den letzten zwei Wochen</translation>
    </message>
    <message>
        <source>%1 more — Copy Report includes all of them.</source>
        <translation>%1 weitere – „Bericht kopieren“ enthält alle.</translation>
    </message>
    <message>
        <source>Couldn’t collect diagnostics. Try collecting again.</source>
        <translation>Diagnosedaten konnten nicht gesammelt werden. Versuche es erneut.</translation>
    </message>
    <message>
        <source>Collecting…</source>
        <translation>Wird gesammelt …</translation>
    </message>
    <message>
        <source>Collected at %1</source>
        <translation>Gesammelt um %1</translation>
    </message>
    <message>
        <source>%1 times</source>
        <translation>%1-mal</translation>
    </message>
    <message>
        <source>Remove Attachment</source>
        <translation>Anhang entfernen</translation>
    </message>
    <message>
        <source>Ran into a problem or have an idea? Write to us here.</source>
        <translation>Ein Problem oder eine Idee? Schreib uns hier.</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Add Screenshot or Recording…</source>
        <translation>Bildschirmfoto oder Aufnahme hinzufügen …</translation>
    </message>
    <message>
        <source>Attach Diagnostics</source>
        <translation>Diagnosedaten anhängen</translation>
    </message>
    <message>
        <source>Include Window Titles</source>
        <translation>Fenstertitel einschließen</translation>
    </message>
    <message>
        <source>Collect Again</source>
        <translation>Erneut sammeln</translation>
    </message>
    <message>
        <source>Email or WeChat ID (optional)</source>
        <translation>E-Mail oder WeChat-ID (optional)</translation>
    </message>
    <message>
        <source>Only your message, the contact you enter, the app version, your system’s version, the interface language, the attachments you add (kept for at most 90 days) and diagnostics you choose to attach (app list and window state) are sent.</source>
        <translation>Gesendet werden nur deine Nachricht, der angegebene Kontakt, die App-Version, die Version deines Systems, die Sprache der Oberfläche, deine Anhänge (höchstens 90 Tage aufbewahrt) und die Diagnosedaten, die du anhängst (App-Liste und Fensterzustand).</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Nach Updates suchen …</translation>
    </message>
    <message>
        <source>Check for updates automatically</source>
        <translation>Automatisch nach Updates suchen</translation>
    </message>
    <message>
        <source>Download and install updates automatically</source>
        <translation>Updates automatisch laden und installieren</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Erscheinungsbild</translation>
    </message>
    <message>
        <source>Mark the active window with a bar</source>
        <translation>Aktives Fenster mit einem Balken markieren</translation>
    </message>
    <message>
        <source>Reset to Default</source>
        <translation>Auf Standard zurücksetzen</translation>
    </message>
    <message>
        <source>Show/hide taskbar shortcut</source>
        <translation>Kurzbefehl zum Ein-/Ausblenden der Taskleiste</translation>
    </message>
    <message>
        <source>Reverse mouse scroll direction</source>
        <translation>Scrollrichtung der Maus umkehren</translation>
    </message>
    <message>
        <source>Show Setup Guide Again</source>
        <translation>Einrichtungshilfe erneut zeigen</translation>
    </message>
    <message>
        <source>Diagnostic Report</source>
        <translation>Diagnosebericht</translation>
    </message>
    <message>
        <source>The windows, permissions and settings Corvelle currently sees. Your home directory is shown as ~.</source>
        <translation>Die Fenster, Berechtigungen und Einstellungen, die Corvelle gerade sieht. Dein Benutzerordner wird als ~ angezeigt.</translation>
    </message>
    <message>
        <source>Event Log</source>
        <translation>Ereignisprotokoll</translation>
    </message>
    <message>
        <source>Corvelle hasn&apos;t noticed anything unusual in the last two weeks.</source>
        <translation>Corvelle ist in den letzten zwei Wochen nichts Ungewöhnliches aufgefallen.</translation>
    </message>
    <message>
        <source>Only problems Corvelle can notice by itself are listed here.</source>
        <translation>Hier stehen nur Probleme, die Corvelle selbst bemerken kann.</translation>
    </message>
    <message>
        <source>Problems Corvelle doesn&apos;t notice itself, such as an extra cell, won&apos;t appear here. If you see one, click Copy Report while it&apos;s still on screen.</source>
        <translation>Probleme, die Corvelle selbst nicht bemerkt, etwa eine zusätzliche Zelle, erscheinen hier nicht. Wenn du eines siehst, klicke auf „Bericht kopieren“, solange es noch zu sehen ist.</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Kopiert</translation>
    </message>
    <message>
        <source>Copy Report</source>
        <translation>Bericht kopieren</translation>
    </message>
    <message>
        <source>Choose screenshots or screen recordings to send with your feedback.</source>
        <translation>Wähle Bildschirmfotos oder Bildschirmaufnahmen, die mit deinem Feedback gesendet werden.</translation>
    </message>
    <message>
        <source>Attach</source>
        <translation>Anhängen</translation>
    </message>
    <message>
        <source>Press new shortcut…</source>
        <translation>Neuen Kurzbefehl drücken …</translation>
    </message>
    <message>
        <source>Collecting diagnostics…</source>
        <translation>Diagnosedaten werden gesammelt …</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Erweitert</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation>Diagnose</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Version %1 (%2)</source>
        <translation>Version %1 (%2)</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Version (%1)</source>
        <translation>Version (%1)</translation>
    </message>
    <message>
        <source>Not Installed</source>
        <translation>Nicht installiert</translation>
    </message>
</context>
<context>
    <name>StatusMenu</name>
    <message>
        <source>Accessibility Permission Required</source>
        <translation>Bedienungshilfen-Berechtigung erforderlich</translation>
    </message>
    <message>
        <source>Open at Login</source>
        <translation>Bei Anmeldung öffnen</translation>
    </message>
    <message>
        <source>Open at Login (Pending Approval)</source>
        <translation>Bei Anmeldung öffnen (Freigabe ausstehend)</translation>
    </message>
    <message>
        <source>Open at Login (Unavailable)</source>
        <translation>Bei Anmeldung öffnen (nicht verfügbar)</translation>
    </message>
    <message>
        <source>Open Login Items Settings…</source>
        <translation>Anmeldeobjekte-Einstellungen öffnen …</translation>
    </message>
    <message>
        <source>Corvelle (%1 to show/hide)</source>
        <translation>Corvelle (%1 zum Ein-/Ausblenden)</translation>
    </message>
    <message>
        <source>Corvelle</source>
        <translation>Corvelle</translation>
    </message>
    <message>
        <source>Corvelle wake delay</source>
        <translation>Verzögerung bis Corvelle erscheint</translation>
    </message>
    <message>
        <source>Taskbar Size</source>
        <translation>Größe der Taskleiste</translation>
    </message>
    <message>
        <source>Single/Multi-Display Mode</source>
        <translation>Ein-/Mehrbildschirmmodus</translation>
    </message>
    <message>
        <source>Show Shelf</source>
        <translation>Ablage zeigen</translation>
    </message>
    <message>
        <source>Show Trash</source>
        <translation>Papierkorb zeigen</translation>
    </message>
    <message>
        <source>Show app name on hover</source>
        <translation>App-Namen beim Darüberfahren zeigen</translation>
    </message>
    <message>
        <source>Keep maximized windows above the taskbar</source>
        <translation>Maximierte Fenster über der Taskleiste halten</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Einstellungen …</translation>
    </message>
    <message>
        <source>Quit Corvelle</source>
        <translation>Corvelle beenden</translation>
    </message>
    <message>
        <source>Always Visible</source>
        <translation>Immer sichtbar</translation>
    </message>
    <message>
        <source>Never Wake</source>
        <translation>Nie einblenden</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>Immer</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Nie</translation>
    </message>
    <message>
        <source>Follows the pointer</source>
        <translation>Folgt dem Zeiger</translation>
    </message>
    <message>
        <source>Mirrored bars</source>
        <translation>Gespiegelte Leisten</translation>
    </message>
    <message>
        <source>Multi-display mode</source>
        <translation>Mehrbildschirmmodus</translation>
    </message>
    <message>
        <source>Separate bar per display</source>
        <translation>Eigene Leiste je Bildschirm</translation>
    </message>
    <message>
        <source>Single-display mode</source>
        <translation>Einzelbildschirmmodus</translation>
    </message>
    <message>
        <source>Hover a screen&apos;s bottom edge to switch</source>
        <translation>Zum Wechseln an den unteren Bildschirmrand zeigen</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Anwenden</translation>
    </message>
</context>
<context>
    <name>Taskbar</name>
    <message>
        <source>Taskbar</source>
        <translation>Taskleiste</translation>
    </message>
</context>
<context>
    <name>WindowList</name>
    <message>
        <source>%1 — Desktop %2</source>
        <translation>%1 — Arbeitsfläche %2</translation>
    </message>
</context>
</TS>
