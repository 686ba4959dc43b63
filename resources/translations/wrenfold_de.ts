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
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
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
    <message>
        <source>Keep in Taskbar</source>
        <translation>In der Taskleiste behalten</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>No connected mouse supports reversing.</source>
        <translation>Keine angeschlossene Maus unterstützt das Umkehren der Richtung.</translation>
    </message>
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
    <message>
        <source>Light</source>
        <translation>Hell</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Dunkel</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Bug Report</source>
        <translation>Fehlerbericht</translation>
    </message>
    <message>
        <source>Feature Suggestion</source>
        <translation>Funktionsvorschlag</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Sonstiges</translation>
    </message>
    <message>
        <source>What went wrong? What did you do when it happened? Paste any details that might help.</source>
        <translation>Was ist schiefgelaufen? Was hast du gerade getan? Füge alle Details ein, die helfen könnten.</translation>
    </message>
    <message>
        <source>What should Corvelle add or improve? Tell us how you'd use it.</source>
        <translation>Was sollte Corvelle ergänzen oder verbessern? Erzähl uns, wie du es nutzen würdest.</translation>
    </message>
    <message>
        <source>Anything you want to say — write it here.</source>
        <translation>Was immer du sagen möchtest – schreib es hier.</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
    <message>
        <source>Sending…</source>
        <translation>Wird gesendet …</translation>
    </message>
    <message>
        <source>Feedback Sent</source>
        <translation>Feedback gesendet</translation>
    </message>
    <message>
        <source>Thanks — we read every message.</source>
        <translation>Danke – wir lesen jede Nachricht.</translation>
    </message>
    <message>
        <source>Can’t Send Right Now</source>
        <translation>Senden gerade nicht möglich</translation>
    </message>
    <message>
        <source>Check your network connection and try again, or email</source>
        <translation>Prüfe deine Netzwerkverbindung und versuche es erneut, oder schreib eine E-Mail an</translation>
    </message>
    <message>
        <source>Sending Too Often</source>
        <translation>Zu häufig gesendet</translation>
    </message>
    <message>
        <source>You’ve sent too many messages in a short time. Try again in a little while — your message and attachments are still here.</source>
        <translation>Du hast in kurzer Zeit zu viele Nachrichten gesendet. Versuche es gleich noch einmal – deine Nachricht und Anhänge bleiben erhalten.</translation>
    </message>
    <message>
        <source>Attachment Limit Reached for Today</source>
        <translation>Tageslimit für Anhänge erreicht</translation>
    </message>
    <message>
        <source>Today’s attachment allowance is used up. Remove the attachments to send just the text, try again tomorrow, or email</source>
        <translation>Das heutige Kontingent für Anhänge ist aufgebraucht. Entferne die Anhänge, um nur den Text zu senden, versuche es morgen erneut, oder schreib eine E-Mail an</translation>
    </message>
    <message>
        <source>The Server Didn’t Accept It</source>
        <translation>Der Server hat es nicht angenommen</translation>
    </message>
    <message>
        <source>Your message or attachments were not accepted. Try shortening the message or using a different file, or email</source>
        <translation>Deine Nachricht oder deine Anhänge wurden nicht angenommen. Kürze die Nachricht oder nimm eine andere Datei, oder schreib eine E-Mail an</translation>
    </message>
    <message>
        <source>Feedback Is Unavailable</source>
        <translation>Feedback ist nicht verfügbar</translation>
    </message>
    <message>
        <source>The feedback service is temporarily unavailable. Try again later, or email</source>
        <translation>Der Feedback-Dienst ist vorübergehend nicht verfügbar. Versuche es später erneut, oder schreib eine E-Mail an</translation>
    </message>
    <message>
        <source>An Attachment Can’t Be Read</source>
        <translation>Ein Anhang kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>It may have been moved or deleted. Remove it and add it again.</source>
        <translation>Er wurde vielleicht verschoben oder gelöscht. Entferne ihn und füge ihn erneut hinzu.</translation>
    </message>
    <message>
        <source>Message Is Empty</source>
        <translation>Die Nachricht ist leer</translation>
    </message>
    <message>
        <source>Write something first.</source>
        <translation>Schreib zuerst etwas.</translation>
    </message>
    <message>
        <source>Message Is Too Long</source>
        <translation>Die Nachricht ist zu lang</translation>
    </message>
    <message>
        <source>Keep it under 2000 characters.</source>
        <translation>Bleib unter 2000 Zeichen.</translation>
    </message>
    <message>
        <source>Contact Is Too Long</source>
        <translation>Der Kontakt ist zu lang</translation>
    </message>
    <message>
        <source>Keep it under 120 characters.</source>
        <translation>Bleib unter 120 Zeichen.</translation>
    </message>
    <message>
        <source>Image Is Too Large</source>
        <translation>Das Bild ist zu groß</translation>
    </message>
    <message>
        <source>Each image must be 10 MB or smaller.</source>
        <translation>Jedes Bild darf höchstens 10 MB groß sein.</translation>
    </message>
    <message>
        <source>Video Is Too Large</source>
        <translation>Das Video ist zu groß</translation>
    </message>
    <message>
        <source>Each video must be 30 MB or smaller.</source>
        <translation>Jedes Video darf höchstens 30 MB groß sein.</translation>
    </message>
    <message>
        <source>Too Many Attachments</source>
        <translation>Zu viele Anhänge</translation>
    </message>
    <message>
        <source>You can attach up to 3 files. Remove one first.</source>
        <translation>Du kannst bis zu 3 Dateien anhängen. Entferne zuerst eine.</translation>
    </message>
    <message>
        <source>File Type Not Supported</source>
        <translation>Dateityp nicht unterstützt</translation>
    </message>
    <message>
        <source>Attach a screenshot (PNG, JPEG, GIF, HEIC) or a screen recording (MOV, MP4).</source>
        <translation>Hänge ein Bildschirmfoto (PNG, JPEG, GIF, HEIC) oder eine Bildschirmaufnahme (MOV, MP4) an.</translation>
    </message>
    <message>
        <source>Attachments Are Too Large</source>
        <translation>Anhänge sind zu groß</translation>
    </message>
    <message>
        <source>All attachments together must be 40 MB or smaller.</source>
        <translation>Alle Anhänge zusammen dürfen höchstens 40 MB groß sein.</translation>
    </message>
    <message>
        <source>Can’t Read That File</source>
        <translation>Diese Datei kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>The file could not be read. Try choosing it again.</source>
        <translation>Die Datei konnte nicht gelesen werden. Versuche, sie erneut auszuwählen.</translation>
    </message>
    <message>
        <source>Flips mouse-wheel scrolling for every application. Touchpads are not affected. Corvelle only inverts the direction values of scroll-wheel events; nothing is recorded or sent anywhere. If another tool or the desktop’s own setting also reverses the wheel, the two cancel out — keep only one.</source>
        <translation>Kehrt das Scrollen mit dem Mausrad in allen Programmen um. Touchpads sind nicht betroffen. Corvelle kehrt nur die Richtungswerte der Mausrad-Ereignisse um; nichts wird aufgezeichnet oder irgendwohin gesendet. Kehrt ein anderes Programm oder die Einstellung der Arbeitsumgebung das Rad ebenfalls um, heben sich beide auf – behalte nur eine.</translation>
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
    <message>
        <source>Small</source>
        <translation>Klein</translation>
    </message>
    <message>
        <source>Large</source>
        <translation>Groß</translation>
    </message>
    <message>
        <source>The Vuze (⌥⌘D to show/hide)</source>
        <translation>Vuze (⌥⌘D zum Ein-/Ausblenden)</translation>
    </message>
    <message>
        <source>The Vuze will restart</source>
        <translation>Vuze wird neu gestartet</translation>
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
<context>
    <name>Popup</name>
    <message>
        <source>Trash</source>
        <translation>Papierkorb</translation>
    </message>
    <message>
        <source>Reading Trash…</source>
        <translation>Papierkorb wird gelesen …</translation>
    </message>
    <message>
        <source>Trash is empty</source>
        <translation>Der Papierkorb ist leer</translation>
    </message>
    <message>
        <source>Empty Trash…</source>
        <translation>Papierkorb entleeren …</translation>
    </message>
    <message>
        <source>Shelf</source>
        <translation>Ablage</translation>
    </message>
    <message>
        <source>Drag files here to park them</source>
        <translation>Dateien hierher ziehen, um sie abzulegen</translation>
    </message>
    <message>
        <source>Some items can’t be accessed. Check that you may read their folder.</source>
        <translation>Auf einige Objekte kann nicht zugegriffen werden. Prüfe, ob du ihren Ordner lesen darfst.</translation>
    </message>
    <message>
        <source>Can’t read this folder</source>
        <translation>Dieser Ordner kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>Drawer</source>
        <translation>Schublade</translation>
    </message>
    <message>
        <source>Drag apps here</source>
        <translation>Apps hierher ziehen</translation>
    </message>
</context>
</TS>
