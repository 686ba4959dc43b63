<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>Alert</name>
    <message>
        <source>Are you sure you want to permanently erase the items in the Trash?</source>
        <translation>Voulez-vous vraiment effacer définitivement les éléments de la corbeille ?</translation>
    </message>
    <message>
        <source>You can’t undo this action.</source>
        <translation>Vous ne pourrez pas annuler cette action.</translation>
    </message>
    <message>
        <source>Empty Trash</source>
        <translation>Vider la corbeille</translation>
    </message>
    <message>
        <source>Quit the app, then try again.</source>
        <translation>Quittez l’app, puis réessayez.</translation>
    </message>
    <message>
        <source>Couldn’t Change Open at Login</source>
        <translation>Impossible de modifier « Ouvrir à l’ouverture de session »</translation>
    </message>
    <message>
        <source>Couldn’t update the Login Items list.</source>
        <translation>Impossible de mettre à jour la liste des éléments de connexion.</translation>
    </message>
    <message>
        <source>Open at Login isn’t available on this computer.</source>
        <translation>« Ouvrir à l’ouverture de session » n’est pas disponible sur cet ordinateur.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Can’t open “%1”</source>
        <translation>Impossible d’ouvrir « %1 »</translation>
    </message>
</context>
<context>
    <name>FileManager</name>
    <message>
        <source>Open in %1</source>
        <translation>Ouvrir dans %1</translation>
    </message>
    <message>
        <source>Show in %1</source>
        <translation>Afficher dans %1</translation>
    </message>
    <message>
        <source>1 More in %1</source>
        <translation>1 de plus dans %1</translation>
    </message>
    <message>
        <source>%2 More in %1</source>
        <translation>%2 de plus dans %1</translation>
    </message>
    <message>
        <source>Allow %1 automation to see what’s in the Trash</source>
        <translation>Autorisez l’automatisation de %1 pour voir le contenu de la corbeille</translation>
    </message>
    <message>
        <source>Open in %1 to see the rest</source>
        <translation>Ouvrez dans %1 pour voir le reste</translation>
    </message>
</context>
<context>
    <name>FinderWindowContentsError</name>
    <message>
        <source>%1 is temporarily unavailable</source>
        <translation>%1 est temporairement indisponible</translation>
    </message>
    <message>
        <source>Can’t locate this %1 window</source>
        <translation>Impossible de trouver cette fenêtre de %1</translation>
    </message>
    <message>
        <source>This %1 window isn’t supported</source>
        <translation>Cette fenêtre de %1 n’est pas prise en charge</translation>
    </message>
    <message>
        <source>Permission to control %1 is required</source>
        <translation>L’autorisation de contrôler %1 est requise</translation>
    </message>
    <message>
        <source>Accessibility permission required</source>
        <translation>Autorisation d’accessibilité requise</translation>
    </message>
</context>
<context>
    <name>IssueKind</name>
    <message>
        <source>An extra cell appeared</source>
        <translation>Une cellule en trop est apparue</translation>
    </message>
    <message>
        <source>Its windows couldn&apos;t be read for a while; its cells may have lagged</source>
        <translation>Ses fenêtres n’ont pas pu être lues un moment ; ses cellules ont pu prendre du retard</translation>
    </message>
    <message>
        <source>The taskbar kept showing and hiding around full screen</source>
        <translation>La barre des tâches s’affichait et se masquait sans cesse autour du plein écran</translation>
    </message>
    <message>
        <source>A maximized window couldn&apos;t be kept clear of the taskbar, so adjusting it was paused</source>
        <translation>Une fenêtre agrandie n’a pas pu être tenue à l’écart de la barre des tâches ; son ajustement a été suspendu</translation>
    </message>
    <message>
        <source>Fixed automatically</source>
        <translation>Corrigé automatiquement</translation>
    </message>
    <message>
        <source>Recorded</source>
        <translation>Enregistré</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>Add Folder…</source>
        <translation>Ajouter un dossier…</translation>
    </message>
    <message>
        <source>Clear Shelf</source>
        <translation>Vider l’étagère</translation>
    </message>
    <message>
        <source>Close Window</source>
        <translation>Fermer la fenêtre</translation>
    </message>
    <message>
        <source>Connect to Server…</source>
        <translation>Se connecter au serveur…</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Copy Name</source>
        <translation>Copier le nom</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>Copier le chemin</translation>
    </message>
    <message>
        <source>Display as</source>
        <translation>Afficher comme</translation>
    </message>
    <message>
        <source>Empty Trash…</source>
        <translation>Vider la corbeille…</translation>
    </message>
    <message>
        <source>Empty Trash</source>
        <translation>Vider la corbeille</translation>
    </message>
    <message>
        <source>Force Quit</source>
        <translation>Forcer à quitter</translation>
    </message>
    <message>
        <source>Go to Folder…</source>
        <translation>Aller au dossier…</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Masquer</translation>
    </message>
    <message>
        <source>Hide App</source>
        <translation>Masquer l’app</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Réduire</translation>
    </message>
    <message>
        <source>Minimized</source>
        <translation>Réduite</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>Placer dans la corbeille</translation>
    </message>
    <message>
        <source>New Window</source>
        <translation>Nouvelle fenêtre</translation>
    </message>
    <message>
        <source>No Apps Available</source>
        <translation>Aucune app disponible</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Open Shelf</source>
        <translation>Ouvrir l’étagère</translation>
    </message>
    <message>
        <source>Open Trash</source>
        <translation>Ouvrir la corbeille</translation>
    </message>
    <message>
        <source>Open With</source>
        <translation>Ouvrir avec</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Pin to Left Side of Taskbar</source>
        <translation>Épingler à gauche de la barre des tâches</translation>
    </message>
    <message>
        <source>Pin to Taskbar</source>
        <translation>Épingler à la barre des tâches</translation>
    </message>
    <message>
        <source>Preview Contents</source>
        <translation>Aperçu du contenu</translation>
    </message>
    <message>
        <source>Quit App</source>
        <translation>Quitter l’app</translation>
    </message>
    <message>
        <source>Recent Folders</source>
        <translation>Dossiers récents</translation>
    </message>
    <message>
        <source>Most Used Files</source>
        <translation>Fichiers les plus utilisés</translation>
    </message>
    <message>
        <source>Remove from Shelf</source>
        <translation>Retirer de l’étagère</translation>
    </message>
    <message>
        <source>Remove from Taskbar</source>
        <translation>Retirer de la barre des tâches</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurer</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Afficher</translation>
    </message>
    <message>
        <source>Sort by</source>
        <translation>Trier par</translation>
    </message>
    <message>
        <source>View content as</source>
        <translation>Présenter le contenu comme</translation>
    </message>
    <message>
        <source>Date Added</source>
        <translation>Date d’ajout</translation>
    </message>
    <message>
        <source>Date Created</source>
        <translation>Date de création</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>Date de modification</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>Stack</source>
        <translation>Pile</translation>
    </message>
    <message>
        <source>Fan</source>
        <translation>Éventail</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>Grille</translation>
    </message>
    <message>
        <source>List</source>
        <translation>Liste</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatique</translation>
    </message>
    <message>
        <source>Keep in Taskbar</source>
        <translation>Garder dans la barre des tâches</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>No connected mouse supports reversing.</source>
        <translation>Aucune souris connectée ne permet d’inverser le défilement.</translation>
    </message>
    <message>
        <source>Can’t Use This Shortcut</source>
        <translation>Impossible d’utiliser ce raccourci</translation>
    </message>
    <message>
        <source>Couldn’t Register the Shortcut</source>
        <translation>Impossible d’enregistrer le raccourci</translation>
    </message>
    <message>
        <source>%1 is already taken by another app. The previous shortcut stays active.</source>
        <translation>%1 est déjà utilisé par une autre app. Le raccourci précédent reste actif.</translation>
    </message>
    <message>
        <source>Use at least one of Ctrl, Alt or Super.</source>
        <translation>Utilisez au moins Ctrl, Alt ou Super.</translation>
    </message>
    <message>
        <source>Alt alone or Alt+Shift belongs to the applications’ menus.</source>
        <translation>Alt seul ou Alt+Maj est réservé aux menus des applications.</translation>
    </message>
    <message>
        <source>This combination belongs to the desktop (Ctrl+Alt+D shows the desktop; Super+Alt is kept for the desktop’s own keys).</source>
        <translation>Cette combinaison appartient au bureau (Ctrl+Alt+D affiche le bureau ; Super+Alt est réservé à ses propres raccourcis).</translation>
    </message>
    <message>
        <source>Escape, Backspace and Delete can’t be the key.</source>
        <translation>Échap, Retour arrière et Suppr ne peuvent pas être la touche.</translation>
    </message>
    <message>
        <source>This key can’t be used as the shortcut key.</source>
        <translation>Cette touche ne peut pas servir de raccourci.</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Plus tard</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Predict full-screen transitions to prevent taskbar flicker</source>
        <translation>Anticiper le plein écran pour éviter le scintillement de la barre des tâches</translation>
    </message>
    <message>
        <source>To keep the taskbar from flashing when a window goes full screen, Corvelle hides it as soon as you ask for full screen. It therefore watches the key presses of the whole session and recognizes only the full-screen keys (F11 and Super+Ctrl+F) and the keys that switch desktops (Super+Left/Right arrow). What you type is never recorded, logged, or sent anywhere. Turning this off stops the watching completely.</source>
        <translation>Pour que la barre des tâches ne clignote pas quand une fenêtre passe en plein écran, Corvelle la masque dès que vous demandez le plein écran. Il observe donc les touches pressées dans toute la session et ne reconnaît que les touches de plein écran (F11 et Super+Ctrl+F) et celles qui changent de bureau (Super+flèche gauche/droite). Ce que vous tapez n’est jamais enregistré, journalisé ni envoyé. Désactiver cette option arrête complètement l’observation.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>The language change takes effect after Corvelle restarts.</source>
        <translation>Le changement de langue prendra effet après le redémarrage de Corvelle.</translation>
    </message>
    <message>
        <source>Restart Corvelle</source>
        <translation>Redémarrer Corvelle</translation>
    </message>
    <message>
        <source>No Update Service</source>
        <translation>Aucun service de mise à jour</translation>
    </message>
    <message>
        <source>Corvelle is updated with the rest of your system, by its package manager.</source>
        <translation>Corvelle est mis à jour avec le reste du système, par son gestionnaire de paquets.</translation>
    </message>
    <message>
        <source>%1 in the last two weeks</source>
        <translation>%1 au cours des deux dernières semaines</translation>
    </message>
    <message>
        <source>%1 more — Copy Report includes all of them.</source>
        <translation>%1 de plus — « Copier le rapport » les inclut tous.</translation>
    </message>
    <message>
        <source>Couldn’t collect diagnostics. Try collecting again.</source>
        <translation>Impossible de collecter les diagnostics. Réessayez.</translation>
    </message>
    <message>
        <source>Collecting…</source>
        <translation>Collecte…</translation>
    </message>
    <message>
        <source>Collected at %1</source>
        <translation>Collecté à %1</translation>
    </message>
    <message>
        <source>%1 times</source>
        <translation>%1 fois</translation>
    </message>
    <message>
        <source>Remove Attachment</source>
        <translation>Supprimer la pièce jointe</translation>
    </message>
    <message>
        <source>Ran into a problem or have an idea? Write to us here.</source>
        <translation>Un problème ou une idée ? Écrivez-nous ici.</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Add Screenshot or Recording…</source>
        <translation>Ajouter une capture ou un enregistrement…</translation>
    </message>
    <message>
        <source>Attach Diagnostics</source>
        <translation>Joindre les diagnostics</translation>
    </message>
    <message>
        <source>Include Window Titles</source>
        <translation>Inclure les titres des fenêtres</translation>
    </message>
    <message>
        <source>Collect Again</source>
        <translation>Collecter à nouveau</translation>
    </message>
    <message>
        <source>Email or WeChat ID (optional)</source>
        <translation>E-mail ou identifiant WeChat (facultatif)</translation>
    </message>
    <message>
        <source>Only your message, the contact you enter, the app version, your system’s version, the interface language, the attachments you add (kept for at most 90 days) and diagnostics you choose to attach (app list and window state) are sent.</source>
        <translation>Seuls votre message, le contact saisi, la version de l’app, la version de votre système, la langue de l’interface, les pièces jointes ajoutées (conservées 90 jours au plus) et les diagnostics que vous choisissez de joindre (liste des apps et état des fenêtres) sont envoyés.</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Rechercher des mises à jour…</translation>
    </message>
    <message>
        <source>Check for updates automatically</source>
        <translation>Rechercher automatiquement les mises à jour</translation>
    </message>
    <message>
        <source>Download and install updates automatically</source>
        <translation>Télécharger et installer automatiquement les mises à jour</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Apparence</translation>
    </message>
    <message>
        <source>Mark the active window with a bar</source>
        <translation>Marquer la fenêtre active d’une barre</translation>
    </message>
    <message>
        <source>Reset to Default</source>
        <translation>Rétablir la valeur par défaut</translation>
    </message>
    <message>
        <source>Show/hide taskbar shortcut</source>
        <translation>Raccourci pour afficher/masquer la barre des tâches</translation>
    </message>
    <message>
        <source>Reverse mouse scroll direction</source>
        <translation>Inverser le sens de défilement de la souris</translation>
    </message>
    <message>
        <source>Show Setup Guide Again</source>
        <translation>Afficher à nouveau le guide de configuration</translation>
    </message>
    <message>
        <source>Diagnostic Report</source>
        <translation>Rapport de diagnostic</translation>
    </message>
    <message>
        <source>The windows, permissions and settings Corvelle currently sees. Your home directory is shown as ~.</source>
        <translation>Les fenêtres, autorisations et réglages que Corvelle voit actuellement. Votre dossier personnel est affiché sous la forme ~.</translation>
    </message>
    <message>
        <source>Event Log</source>
        <translation>Journal des événements</translation>
    </message>
    <message>
        <source>Corvelle hasn&apos;t noticed anything unusual in the last two weeks.</source>
        <translation>Corvelle n’a rien remarqué d’inhabituel au cours des deux dernières semaines.</translation>
    </message>
    <message>
        <source>Only problems Corvelle can notice by itself are listed here.</source>
        <translation>Seuls les problèmes que Corvelle peut remarquer lui-même sont listés ici.</translation>
    </message>
    <message>
        <source>Problems Corvelle doesn&apos;t notice itself, such as an extra cell, won&apos;t appear here. If you see one, click Copy Report while it&apos;s still on screen.</source>
        <translation>Les problèmes que Corvelle ne remarque pas lui-même, comme une cellule en trop, n’apparaissent pas ici. Si vous en voyez un, cliquez sur « Copier le rapport » tant qu’il est à l’écran.</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Copié</translation>
    </message>
    <message>
        <source>Copy Report</source>
        <translation>Copier le rapport</translation>
    </message>
    <message>
        <source>Choose screenshots or screen recordings to send with your feedback.</source>
        <translation>Choisissez des captures ou des enregistrements d’écran à envoyer avec vos commentaires.</translation>
    </message>
    <message>
        <source>Attach</source>
        <translation>Joindre</translation>
    </message>
    <message>
        <source>Press new shortcut…</source>
        <translation>Appuyez sur le nouveau raccourci…</translation>
    </message>
    <message>
        <source>Collecting diagnostics…</source>
        <translation>Collecte des diagnostics…</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Avancé</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>Commentaires</translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation>Diagnostics</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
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
        <translation>Non installé</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Clair</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Sombre</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Système</translation>
    </message>
    <message>
        <source>Bug Report</source>
        <translation>Rapport de bug</translation>
    </message>
    <message>
        <source>Feature Suggestion</source>
        <translation>Suggestion de fonctionnalité</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Autre</translation>
    </message>
    <message>
        <source>What went wrong? What did you do when it happened? Paste any details that might help.</source>
        <translation>Qu’est-ce qui n’a pas fonctionné ? Que faisiez-vous à ce moment-là ? Collez tout détail utile.</translation>
    </message>
    <message>
        <source>What should Corvelle add or improve? Tell us how you'd use it.</source>
        <translation>Que devrait ajouter ou améliorer Corvelle ? Dites-nous comment vous l’utiliseriez.</translation>
    </message>
    <message>
        <source>Anything you want to say — write it here.</source>
        <translation>Tout ce que vous voulez dire — écrivez-le ici.</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Envoyer</translation>
    </message>
    <message>
        <source>Sending…</source>
        <translation>Envoi…</translation>
    </message>
    <message>
        <source>Feedback Sent</source>
        <translation>Commentaires envoyés</translation>
    </message>
    <message>
        <source>Thanks — we read every message.</source>
        <translation>Merci — nous lisons chaque message.</translation>
    </message>
    <message>
        <source>Can’t Send Right Now</source>
        <translation>Envoi impossible pour le moment</translation>
    </message>
    <message>
        <source>Check your network connection and try again, or email</source>
        <translation>Vérifiez votre connexion réseau et réessayez, ou écrivez à</translation>
    </message>
    <message>
        <source>Sending Too Often</source>
        <translation>Envois trop fréquents</translation>
    </message>
    <message>
        <source>You’ve sent too many messages in a short time. Try again in a little while — your message and attachments are still here.</source>
        <translation>Vous avez envoyé trop de messages en peu de temps. Réessayez dans un moment — votre message et vos pièces jointes sont conservés.</translation>
    </message>
    <message>
        <source>Attachment Limit Reached for Today</source>
        <translation>Limite quotidienne de pièces jointes atteinte</translation>
    </message>
    <message>
        <source>Today’s attachment allowance is used up. Remove the attachments to send just the text, try again tomorrow, or email</source>
        <translation>Le quota de pièces jointes du jour est épuisé. Retirez les pièces jointes pour n’envoyer que le texte, réessayez demain, ou écrivez à</translation>
    </message>
    <message>
        <source>The Server Didn’t Accept It</source>
        <translation>Le serveur ne l’a pas accepté</translation>
    </message>
    <message>
        <source>Your message or attachments were not accepted. Try shortening the message or using a different file, or email</source>
        <translation>Votre message ou vos pièces jointes n’ont pas été acceptés. Raccourcissez le message ou utilisez un autre fichier, ou écrivez à</translation>
    </message>
    <message>
        <source>Feedback Is Unavailable</source>
        <translation>Les commentaires sont indisponibles</translation>
    </message>
    <message>
        <source>The feedback service is temporarily unavailable. Try again later, or email</source>
        <translation>Le service de commentaires est temporairement indisponible. Réessayez plus tard, ou écrivez à</translation>
    </message>
    <message>
        <source>An Attachment Can’t Be Read</source>
        <translation>Une pièce jointe est illisible</translation>
    </message>
    <message>
        <source>It may have been moved or deleted. Remove it and add it again.</source>
        <translation>Elle a peut-être été déplacée ou supprimée. Retirez-la et ajoutez-la à nouveau.</translation>
    </message>
    <message>
        <source>Message Is Empty</source>
        <translation>Le message est vide</translation>
    </message>
    <message>
        <source>Write something first.</source>
        <translation>Écrivez d’abord quelque chose.</translation>
    </message>
    <message>
        <source>Message Is Too Long</source>
        <translation>Le message est trop long</translation>
    </message>
    <message>
        <source>Keep it under 2000 characters.</source>
        <translation>Restez sous les 2000 caractères.</translation>
    </message>
    <message>
        <source>Contact Is Too Long</source>
        <translation>Le contact est trop long</translation>
    </message>
    <message>
        <source>Keep it under 120 characters.</source>
        <translation>Restez sous les 120 caractères.</translation>
    </message>
    <message>
        <source>Image Is Too Large</source>
        <translation>L’image est trop volumineuse</translation>
    </message>
    <message>
        <source>Each image must be 10 MB or smaller.</source>
        <translation>Chaque image doit faire 10 Mo ou moins.</translation>
    </message>
    <message>
        <source>Video Is Too Large</source>
        <translation>La vidéo est trop volumineuse</translation>
    </message>
    <message>
        <source>Each video must be 30 MB or smaller.</source>
        <translation>Chaque vidéo doit faire 30 Mo ou moins.</translation>
    </message>
    <message>
        <source>Too Many Attachments</source>
        <translation>Trop de pièces jointes</translation>
    </message>
    <message>
        <source>You can attach up to 3 files. Remove one first.</source>
        <translation>Vous pouvez joindre jusqu’à 3 fichiers. Retirez-en un d’abord.</translation>
    </message>
    <message>
        <source>File Type Not Supported</source>
        <translation>Type de fichier non pris en charge</translation>
    </message>
    <message>
        <source>Attach a screenshot (PNG, JPEG, GIF, HEIC) or a screen recording (MOV, MP4).</source>
        <translation>Joignez une capture d’écran (PNG, JPEG, GIF, HEIC) ou un enregistrement d’écran (MOV, MP4).</translation>
    </message>
    <message>
        <source>Attachments Are Too Large</source>
        <translation>Les pièces jointes sont trop volumineuses</translation>
    </message>
    <message>
        <source>All attachments together must be 40 MB or smaller.</source>
        <translation>L’ensemble des pièces jointes doit faire 40 Mo ou moins.</translation>
    </message>
    <message>
        <source>Can’t Read That File</source>
        <translation>Impossible de lire ce fichier</translation>
    </message>
    <message>
        <source>The file could not be read. Try choosing it again.</source>
        <translation>Le fichier n’a pas pu être lu. Essayez de le choisir à nouveau.</translation>
    </message>
    <message>
        <source>Flips mouse-wheel scrolling for every application. Touchpads are not affected. Corvelle only inverts the direction values of scroll-wheel events; nothing is recorded or sent anywhere. If another tool or the desktop’s own setting also reverses the wheel, the two cancel out — keep only one.</source>
        <translation>Inverse le défilement de la molette pour toutes les applications. Les pavés tactiles ne sont pas concernés. Corvelle inverse seulement le sens des événements de la molette ; rien n’est enregistré ni envoyé. Si un autre outil ou le réglage du bureau inverse aussi la molette, les deux s’annulent — n’en gardez qu’un.</translation>
    </message>
</context>
<context>
    <name>StatusMenu</name>
    <message>
        <source>Accessibility Permission Required</source>
        <translation>Autorisation d’accessibilité requise</translation>
    </message>
    <message>
        <source>Open at Login</source>
        <translation>Ouvrir à l’ouverture de session</translation>
    </message>
    <message>
        <source>Open at Login (Pending Approval)</source>
        <translation>Ouvrir à l’ouverture de session (en attente d’approbation)</translation>
    </message>
    <message>
        <source>Open at Login (Unavailable)</source>
        <translation>Ouvrir à l’ouverture de session (indisponible)</translation>
    </message>
    <message>
        <source>Open Login Items Settings…</source>
        <translation>Ouvrir les réglages des éléments de connexion…</translation>
    </message>
    <message>
        <source>Corvelle (%1 to show/hide)</source>
        <translation>Corvelle (%1 pour afficher/masquer)</translation>
    </message>
    <message>
        <source>Corvelle</source>
        <translation>Corvelle</translation>
    </message>
    <message>
        <source>Corvelle wake delay</source>
        <translation>Délai d’apparition de Corvelle</translation>
    </message>
    <message>
        <source>Taskbar Size</source>
        <translation>Taille de la barre des tâches</translation>
    </message>
    <message>
        <source>Single/Multi-Display Mode</source>
        <translation>Mode écran unique / multiple</translation>
    </message>
    <message>
        <source>Show Shelf</source>
        <translation>Afficher l’étagère</translation>
    </message>
    <message>
        <source>Show Trash</source>
        <translation>Afficher la corbeille</translation>
    </message>
    <message>
        <source>Show app name on hover</source>
        <translation>Afficher le nom de l’app au survol</translation>
    </message>
    <message>
        <source>Keep maximized windows above the taskbar</source>
        <translation>Garder les fenêtres agrandies au-dessus de la barre des tâches</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Réglages…</translation>
    </message>
    <message>
        <source>Quit Corvelle</source>
        <translation>Quitter Corvelle</translation>
    </message>
    <message>
        <source>Always Visible</source>
        <translation>Toujours visible</translation>
    </message>
    <message>
        <source>Never Wake</source>
        <translation>Ne jamais afficher</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>Toujours</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Jamais</translation>
    </message>
    <message>
        <source>Follows the pointer</source>
        <translation>Suit le pointeur</translation>
    </message>
    <message>
        <source>Mirrored bars</source>
        <translation>Barres en miroir</translation>
    </message>
    <message>
        <source>Multi-display mode</source>
        <translation>Mode multi-écran</translation>
    </message>
    <message>
        <source>Separate bar per display</source>
        <translation>Une barre par écran</translation>
    </message>
    <message>
        <source>Single-display mode</source>
        <translation>Mode écran unique</translation>
    </message>
    <message>
        <source>Hover a screen&apos;s bottom edge to switch</source>
        <translation>Survolez le bord inférieur d’un écran pour changer</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Petite</translation>
    </message>
    <message>
        <source>Large</source>
        <translation>Grande</translation>
    </message>
    <message>
        <source>The Vuze (⌥⌘D to show/hide)</source>
        <translation>Vuze (⌥⌘D pour afficher ou masquer)</translation>
    </message>
    <message>
        <source>The Vuze will restart</source>
        <translation>Vuze va redémarrer</translation>
    </message>
</context>
<context>
    <name>Taskbar</name>
    <message>
        <source>Taskbar</source>
        <translation>Barre des tâches</translation>
    </message>
</context>
<context>
    <name>WindowList</name>
    <message>
        <source>%1 — Desktop %2</source>
        <translation>%1 — Bureau %2</translation>
    </message>
</context>
<context>
    <name>Popup</name>
    <message>
        <source>Trash</source>
        <translation>Corbeille</translation>
    </message>
    <message>
        <source>Reading Trash…</source>
        <translation>Lecture de la corbeille…</translation>
    </message>
    <message>
        <source>Trash is empty</source>
        <translation>La corbeille est vide</translation>
    </message>
    <message>
        <source>Empty Trash…</source>
        <translation>Vider la corbeille…</translation>
    </message>
    <message>
        <source>Shelf</source>
        <translation>Étagère</translation>
    </message>
    <message>
        <source>Drag files here to park them</source>
        <translation>Glissez des fichiers ici pour les garder</translation>
    </message>
    <message>
        <source>Some items can’t be accessed. Check that you may read their folder.</source>
        <translation>Certains éléments sont inaccessibles. Vérifiez que vous pouvez lire leur dossier.</translation>
    </message>
    <message>
        <source>Can’t read this folder</source>
        <translation>Impossible de lire ce dossier</translation>
    </message>
    <message>
        <source>Drawer</source>
        <translation>Tiroir</translation>
    </message>
    <message>
        <source>Drag apps here</source>
        <translation>Glissez des apps ici</translation>
    </message>
</context>
</TS>
