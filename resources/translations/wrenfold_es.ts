<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>Alert</name>
    <message>
        <source>Are you sure you want to permanently erase the items in the Trash?</source>
        <translation>¿Seguro que quieres borrar definitivamente los ítems de la papelera?</translation>
    </message>
    <message>
        <source>You can’t undo this action.</source>
        <translation>Esta acción no se puede deshacer.</translation>
    </message>
    <message>
        <source>Empty Trash</source>
        <translation>Vaciar papelera</translation>
    </message>
    <message>
        <source>Quit the app, then try again.</source>
        <translation>Sal de la app y vuelve a intentarlo.</translation>
    </message>
    <message>
        <source>Couldn’t Change Open at Login</source>
        <translation>No se pudo cambiar “Abrir al iniciar sesión”</translation>
    </message>
    <message>
        <source>Couldn’t update the Login Items list.</source>
        <translation>No se pudo actualizar la lista de ítems de inicio.</translation>
    </message>
    <message>
        <source>Open at Login isn’t available on this computer.</source>
        <translation>“Abrir al iniciar sesión” no está disponible en esta computadora.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Can’t open “%1”</source>
        <translation>No se puede abrir “%1”</translation>
    </message>
</context>
<context>
    <name>FileManager</name>
    <message>
        <source>Open in %1</source>
        <translation>Abrir en %1</translation>
    </message>
    <message>
        <source>Show in %1</source>
        <translation>Mostrar en %1</translation>
    </message>
    <message>
        <source>1 More in %1</source>
        <translation>1 más en %1</translation>
    </message>
    <message>
        <source>%2 More in %1</source>
        <translation>%2 más en %1</translation>
    </message>
    <message>
        <source>Allow %1 automation to see what’s in the Trash</source>
        <translation>Permite la automatización de %1 para ver el contenido de la papelera</translation>
    </message>
    <message>
        <source>Open in %1 to see the rest</source>
        <translation>Abre en %1 para ver el resto</translation>
    </message>
</context>
<context>
    <name>FinderWindowContentsError</name>
    <message>
        <source>%1 is temporarily unavailable</source>
        <translation>%1 no está disponible temporalmente</translation>
    </message>
    <message>
        <source>Can’t locate this %1 window</source>
        <translation>No se encuentra esta ventana de %1</translation>
    </message>
    <message>
        <source>This %1 window isn’t supported</source>
        <translation>Esta ventana de %1 no es compatible</translation>
    </message>
    <message>
        <source>Permission to control %1 is required</source>
        <translation>Se requiere permiso para controlar %1</translation>
    </message>
    <message>
        <source>Accessibility permission required</source>
        <translation>Se requiere permiso de accesibilidad</translation>
    </message>
</context>
<context>
    <name>IssueKind</name>
    <message>
        <source>An extra cell appeared</source>
        <translation>Apareció una celda de más</translation>
    </message>
    <message>
        <source>Its windows couldn&apos;t be read for a while; its cells may have lagged</source>
        <translation>No se pudieron leer sus ventanas durante un tiempo; sus celdas pueden haberse retrasado</translation>
    </message>
    <message>
        <source>The taskbar kept showing and hiding around full screen</source>
        <translation>La barra de tareas se mostraba y ocultaba una y otra vez alrededor de la pantalla completa</translation>
    </message>
    <message>
        <source>A maximized window couldn&apos;t be kept clear of the taskbar, so adjusting it was paused</source>
        <translation>No se pudo mantener una ventana maximizada fuera de la barra de tareas, así que se pausó su ajuste</translation>
    </message>
    <message>
        <source>Fixed automatically</source>
        <translation>Corregido automáticamente</translation>
    </message>
    <message>
        <source>Recorded</source>
        <translation>Registrado</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>Add Folder…</source>
        <translation>Añadir carpeta…</translation>
    </message>
    <message>
        <source>Clear Shelf</source>
        <translation>Vaciar estante</translation>
    </message>
    <message>
        <source>Close Window</source>
        <translation>Cerrar ventana</translation>
    </message>
    <message>
        <source>Connect to Server…</source>
        <translation>Conectarse al servidor…</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Copy Name</source>
        <translation>Copiar nombre</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>Copiar ruta</translation>
    </message>
    <message>
        <source>Display as</source>
        <translation>Mostrar como</translation>
    </message>
    <message>
        <source>Empty Trash…</source>
        <translation>Vaciar papelera…</translation>
    </message>
    <message>
        <source>Empty Trash</source>
        <translation>Vaciar papelera</translation>
    </message>
    <message>
        <source>Force Quit</source>
        <translation>Forzar salida</translation>
    </message>
    <message>
        <source>Go to Folder…</source>
        <translation>Ir a la carpeta…</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ocultar</translation>
    </message>
    <message>
        <source>Hide App</source>
        <translation>Ocultar app</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimizar</translation>
    </message>
    <message>
        <source>Minimized</source>
        <translation>Minimizada</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>Trasladar a la papelera</translation>
    </message>
    <message>
        <source>New Window</source>
        <translation>Nueva ventana</translation>
    </message>
    <message>
        <source>No Apps Available</source>
        <translation>No hay apps disponibles</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Open Shelf</source>
        <translation>Abrir estante</translation>
    </message>
    <message>
        <source>Open Trash</source>
        <translation>Abrir papelera</translation>
    </message>
    <message>
        <source>Open With</source>
        <translation>Abrir con</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opciones</translation>
    </message>
    <message>
        <source>Pin to Left Side of Taskbar</source>
        <translation>Fijar a la izquierda de la barra de tareas</translation>
    </message>
    <message>
        <source>Pin to Taskbar</source>
        <translation>Fijar en la barra de tareas</translation>
    </message>
    <message>
        <source>Preview Contents</source>
        <translation>Previsualizar contenido</translation>
    </message>
    <message>
        <source>Quit App</source>
        <translation>Salir de la app</translation>
    </message>
    <message>
        <source>Recent Folders</source>
        <translation>Carpetas recientes</translation>
    </message>
    <message>
        <source>Most Used Files</source>
        <translation>Archivos más usados</translation>
    </message>
    <message>
        <source>Remove from Shelf</source>
        <translation>Quitar del estante</translation>
    </message>
    <message>
        <source>Remove from Taskbar</source>
        <translation>Quitar de la barra de tareas</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurar</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Mostrar</translation>
    </message>
    <message>
        <source>Sort by</source>
        <translation>Ordenar por</translation>
    </message>
    <message>
        <source>View content as</source>
        <translation>Ver contenido como</translation>
    </message>
    <message>
        <source>Date Added</source>
        <translation>Fecha de adición</translation>
    </message>
    <message>
        <source>Date Created</source>
        <translation>Fecha de creación</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>Fecha de modificación</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Clase</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Carpeta</translation>
    </message>
    <message>
        <source>Stack</source>
        <translation>Pila</translation>
    </message>
    <message>
        <source>Fan</source>
        <translation>Abanico</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>Cuadrícula</translation>
    </message>
    <message>
        <source>List</source>
        <translation>Lista</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automático</translation>
    </message>
    <message>
        <source>Keep in Taskbar</source>
        <translation>Mantener en la barra de tareas</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>No connected mouse supports reversing.</source>
        <translation>Ningún ratón conectado admite invertir el desplazamiento.</translation>
    </message>
    <message>
        <source>Can’t Use This Shortcut</source>
        <translation>No se puede usar este atajo</translation>
    </message>
    <message>
        <source>Couldn’t Register the Shortcut</source>
        <translation>No se pudo registrar el atajo</translation>
    </message>
    <message>
        <source>%1 is already taken by another app. The previous shortcut stays active.</source>
        <translation>%1 ya lo usa otra app. El atajo anterior sigue activo.</translation>
    </message>
    <message>
        <source>Use at least one of Ctrl, Alt or Super.</source>
        <translation>Usa al menos Ctrl, Alt o Super.</translation>
    </message>
    <message>
        <source>Alt alone or Alt+Shift belongs to the applications’ menus.</source>
        <translation>Alt solo o Alt+Mayús pertenece a los menús de las aplicaciones.</translation>
    </message>
    <message>
        <source>This combination belongs to the desktop (Ctrl+Alt+D shows the desktop; Super+Alt is kept for the desktop’s own keys).</source>
        <translation>Esta combinación pertenece al escritorio (Ctrl+Alt+D muestra el escritorio; Super+Alt se reserva para sus propios atajos).</translation>
    </message>
    <message>
        <source>Escape, Backspace and Delete can’t be the key.</source>
        <translation>Esc, Retroceso y Supr no pueden ser la tecla.</translation>
    </message>
    <message>
        <source>This key can’t be used as the shortcut key.</source>
        <translation>Esta tecla no se puede usar como atajo.</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Más tarde</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Predict full-screen transitions to prevent taskbar flicker</source>
        <translation>Anticipar la pantalla completa para evitar el parpadeo de la barra de tareas</translation>
    </message>
    <message>
        <source>To keep the taskbar from flashing when a window goes full screen, Corvelle hides it as soon as you ask for full screen. It therefore watches the key presses of the whole session and recognizes only the full-screen keys (F11 and Super+Ctrl+F) and the keys that switch desktops (Super+Left/Right arrow). What you type is never recorded, logged, or sent anywhere. Turning this off stops the watching completely.</source>
        <translation>Para que la barra de tareas no parpadee cuando una ventana pasa a pantalla completa, Corvelle la oculta en cuanto pides la pantalla completa. Por ello observa las teclas pulsadas en toda la sesión y solo reconoce las teclas de pantalla completa (F11 y Super+Ctrl+F) y las que cambian de escritorio (Super+flecha izquierda/derecha). Lo que escribes nunca se graba, se registra ni se envía. Al desactivarlo, la observación se detiene por completo.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>The language change takes effect after Corvelle restarts.</source>
        <translation>El cambio de idioma se aplicará cuando Corvelle se reinicie.</translation>
    </message>
    <message>
        <source>Restart Corvelle</source>
        <translation>Reiniciar Corvelle</translation>
    </message>
    <message>
        <source>No Update Service</source>
        <translation>No hay servicio de actualizaciones</translation>
    </message>
    <message>
        <source>Corvelle is updated with the rest of your system, by its package manager.</source>
        <translation>Corvelle se actualiza con el resto del sistema, mediante su gestor de paquetes.</translation>
    </message>
    <message>
        <source>%1 in the last two weeks</source>
        <translation>%1 en las últimas dos semanas</translation>
    </message>
    <message>
        <source>%1 more — Copy Report includes all of them.</source>
        <translation>%1 más: “Copiar informe” los incluye todos.</translation>
    </message>
    <message>
        <source>Couldn’t collect diagnostics. Try collecting again.</source>
        <translation>No se pudieron recopilar los diagnósticos. Vuelve a intentarlo.</translation>
    </message>
    <message>
        <source>Collecting…</source>
        <translation>Recopilando…</translation>
    </message>
    <message>
        <source>Collected at %1</source>
        <translation>Recopilado a las %1</translation>
    </message>
    <message>
        <source>%1 times</source>
        <translation>%1 veces</translation>
    </message>
    <message>
        <source>Remove Attachment</source>
        <translation>Quitar archivo adjunto</translation>
    </message>
    <message>
        <source>Ran into a problem or have an idea? Write to us here.</source>
        <translation>¿Tienes un problema o una idea? Escríbenos aquí.</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Add Screenshot or Recording…</source>
        <translation>Añadir captura o grabación…</translation>
    </message>
    <message>
        <source>Attach Diagnostics</source>
        <translation>Adjuntar diagnósticos</translation>
    </message>
    <message>
        <source>Include Window Titles</source>
        <translation>Incluir títulos de ventanas</translation>
    </message>
    <message>
        <source>Collect Again</source>
        <translation>Recopilar de nuevo</translation>
    </message>
    <message>
        <source>Email or WeChat ID (optional)</source>
        <translation>Correo o ID de WeChat (opcional)</translation>
    </message>
    <message>
        <source>Only your message, the contact you enter, the app version, your system’s version, the interface language, the attachments you add (kept for at most 90 days) and diagnostics you choose to attach (app list and window state) are sent.</source>
        <translation>Solo se envían tu mensaje, el contacto que indiques, la versión de la app, la versión de tu sistema, el idioma de la interfaz, los archivos adjuntos que añadas (se guardan 90 días como máximo) y los diagnósticos que decidas adjuntar (lista de apps y estado de las ventanas).</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Buscar actualizaciones…</translation>
    </message>
    <message>
        <source>Check for updates automatically</source>
        <translation>Buscar actualizaciones automáticamente</translation>
    </message>
    <message>
        <source>Download and install updates automatically</source>
        <translation>Descargar e instalar actualizaciones automáticamente</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Aspecto</translation>
    </message>
    <message>
        <source>Mark the active window with a bar</source>
        <translation>Marcar la ventana activa con una barra</translation>
    </message>
    <message>
        <source>Reset to Default</source>
        <translation>Restablecer valor predeterminado</translation>
    </message>
    <message>
        <source>Show/hide taskbar shortcut</source>
        <translation>Atajo para mostrar/ocultar la barra de tareas</translation>
    </message>
    <message>
        <source>Reverse mouse scroll direction</source>
        <translation>Invertir la dirección de desplazamiento del ratón</translation>
    </message>
    <message>
        <source>Show Setup Guide Again</source>
        <translation>Volver a mostrar la guía de configuración</translation>
    </message>
    <message>
        <source>Diagnostic Report</source>
        <translation>Informe de diagnóstico</translation>
    </message>
    <message>
        <source>The windows, permissions and settings Corvelle currently sees. Your home directory is shown as ~.</source>
        <translation>Las ventanas, permisos y ajustes que Corvelle ve ahora. Tu carpeta de inicio aparece como ~.</translation>
    </message>
    <message>
        <source>Event Log</source>
        <translation>Registro de eventos</translation>
    </message>
    <message>
        <source>Corvelle hasn&apos;t noticed anything unusual in the last two weeks.</source>
        <translation>Corvelle no ha notado nada inusual en las últimas dos semanas.</translation>
    </message>
    <message>
        <source>Only problems Corvelle can notice by itself are listed here.</source>
        <translation>Aquí solo aparecen los problemas que Corvelle puede notar por sí mismo.</translation>
    </message>
    <message>
        <source>Problems Corvelle doesn&apos;t notice itself, such as an extra cell, won&apos;t appear here. If you see one, click Copy Report while it&apos;s still on screen.</source>
        <translation>Los problemas que Corvelle no nota por sí mismo, como una celda de más, no aparecen aquí. Si ves uno, haz clic en “Copiar informe” mientras siga en pantalla.</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Copiado</translation>
    </message>
    <message>
        <source>Copy Report</source>
        <translation>Copiar informe</translation>
    </message>
    <message>
        <source>Choose screenshots or screen recordings to send with your feedback.</source>
        <translation>Elige capturas o grabaciones de pantalla para enviar con tus comentarios.</translation>
    </message>
    <message>
        <source>Attach</source>
        <translation>Adjuntar</translation>
    </message>
    <message>
        <source>Press new shortcut…</source>
        <translation>Pulsa el nuevo atajo…</translation>
    </message>
    <message>
        <source>Collecting diagnostics…</source>
        <translation>Recopilando diagnósticos…</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Avanzado</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>Comentarios</translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation>Diagnóstico</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>Version %1 (%2)</source>
        <translation>Versión %1 (%2)</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Versión %1</translation>
    </message>
    <message>
        <source>Version (%1)</source>
        <translation>Versión (%1)</translation>
    </message>
    <message>
        <source>Not Installed</source>
        <translation>No instalado</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Claro</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Oscuro</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Sistema</translation>
    </message>
    <message>
        <source>Bug Report</source>
        <translation>Informe de error</translation>
    </message>
    <message>
        <source>Feature Suggestion</source>
        <translation>Sugerencia de función</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Otro</translation>
    </message>
    <message>
        <source>What went wrong? What did you do when it happened? Paste any details that might help.</source>
        <translation>¿Qué ha fallado? ¿Qué estabas haciendo cuando ocurrió? Pega cualquier detalle que pueda ayudar.</translation>
    </message>
    <message>
        <source>What should Corvelle add or improve? Tell us how you'd use it.</source>
        <translation>¿Qué debería añadir o mejorar Corvelle? Cuéntanos cómo lo usarías.</translation>
    </message>
    <message>
        <source>Anything you want to say — write it here.</source>
        <translation>Cualquier cosa que quieras decir, escríbela aquí.</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source>Sending…</source>
        <translation>Enviando…</translation>
    </message>
    <message>
        <source>Feedback Sent</source>
        <translation>Comentarios enviados</translation>
    </message>
    <message>
        <source>Thanks — we read every message.</source>
        <translation>Gracias: leemos todos los mensajes.</translation>
    </message>
    <message>
        <source>Can’t Send Right Now</source>
        <translation>No se puede enviar ahora</translation>
    </message>
    <message>
        <source>Check your network connection and try again, or email</source>
        <translation>Comprueba tu conexión de red e inténtalo de nuevo, o escribe a</translation>
    </message>
    <message>
        <source>Sending Too Often</source>
        <translation>Envíos demasiado frecuentes</translation>
    </message>
    <message>
        <source>You’ve sent too many messages in a short time. Try again in a little while — your message and attachments are still here.</source>
        <translation>Has enviado demasiados mensajes en poco tiempo. Inténtalo dentro de un rato; tu mensaje y tus archivos adjuntos siguen aquí.</translation>
    </message>
    <message>
        <source>Attachment Limit Reached for Today</source>
        <translation>Límite diario de archivos adjuntos alcanzado</translation>
    </message>
    <message>
        <source>Today’s attachment allowance is used up. Remove the attachments to send just the text, try again tomorrow, or email</source>
        <translation>Se ha agotado el cupo de archivos adjuntos de hoy. Quita los archivos adjuntos para enviar solo el texto, inténtalo mañana o escribe a</translation>
    </message>
    <message>
        <source>The Server Didn’t Accept It</source>
        <translation>El servidor no lo ha aceptado</translation>
    </message>
    <message>
        <source>Your message or attachments were not accepted. Try shortening the message or using a different file, or email</source>
        <translation>No se han aceptado tu mensaje o tus archivos adjuntos. Prueba a acortar el mensaje o a usar otro archivo, o escribe a</translation>
    </message>
    <message>
        <source>Feedback Is Unavailable</source>
        <translation>Los comentarios no están disponibles</translation>
    </message>
    <message>
        <source>The feedback service is temporarily unavailable. Try again later, or email</source>
        <translation>El servicio de comentarios no está disponible temporalmente. Inténtalo más tarde o escribe a</translation>
    </message>
    <message>
        <source>An Attachment Can’t Be Read</source>
        <translation>No se puede leer un archivo adjunto</translation>
    </message>
    <message>
        <source>It may have been moved or deleted. Remove it and add it again.</source>
        <translation>Puede que se haya movido o eliminado. Quítalo y vuelve a añadirlo.</translation>
    </message>
    <message>
        <source>Message Is Empty</source>
        <translation>El mensaje está vacío</translation>
    </message>
    <message>
        <source>Write something first.</source>
        <translation>Escribe algo primero.</translation>
    </message>
    <message>
        <source>Message Is Too Long</source>
        <translation>El mensaje es demasiado largo</translation>
    </message>
    <message>
        <source>Keep it under 2000 characters.</source>
        <translation>No superes los 2000 caracteres.</translation>
    </message>
    <message>
        <source>Contact Is Too Long</source>
        <translation>El contacto es demasiado largo</translation>
    </message>
    <message>
        <source>Keep it under 120 characters.</source>
        <translation>No superes los 120 caracteres.</translation>
    </message>
    <message>
        <source>Image Is Too Large</source>
        <translation>La imagen es demasiado grande</translation>
    </message>
    <message>
        <source>Each image must be 10 MB or smaller.</source>
        <translation>Cada imagen debe ocupar 10 MB o menos.</translation>
    </message>
    <message>
        <source>Video Is Too Large</source>
        <translation>El vídeo es demasiado grande</translation>
    </message>
    <message>
        <source>Each video must be 30 MB or smaller.</source>
        <translation>Cada vídeo debe ocupar 30 MB o menos.</translation>
    </message>
    <message>
        <source>Too Many Attachments</source>
        <translation>Demasiados archivos adjuntos</translation>
    </message>
    <message>
        <source>You can attach up to 3 files. Remove one first.</source>
        <translation>Puedes adjuntar hasta 3 archivos. Quita uno primero.</translation>
    </message>
    <message>
        <source>File Type Not Supported</source>
        <translation>Tipo de archivo no admitido</translation>
    </message>
    <message>
        <source>Attach a screenshot (PNG, JPEG, GIF, HEIC) or a screen recording (MOV, MP4).</source>
        <translation>Adjunta una captura de pantalla (PNG, JPEG, GIF, HEIC) o una grabación de pantalla (MOV, MP4).</translation>
    </message>
    <message>
        <source>Attachments Are Too Large</source>
        <translation>Los archivos adjuntos son demasiado grandes</translation>
    </message>
    <message>
        <source>All attachments together must be 40 MB or smaller.</source>
        <translation>Todos los archivos adjuntos juntos deben ocupar 40 MB o menos.</translation>
    </message>
    <message>
        <source>Can’t Read That File</source>
        <translation>No se puede leer ese archivo</translation>
    </message>
    <message>
        <source>The file could not be read. Try choosing it again.</source>
        <translation>No se ha podido leer el archivo. Prueba a elegirlo de nuevo.</translation>
    </message>
    <message>
        <source>Flips mouse-wheel scrolling for every application. Touchpads are not affected. Corvelle only inverts the direction values of scroll-wheel events; nothing is recorded or sent anywhere. If another tool or the desktop’s own setting also reverses the wheel, the two cancel out — keep only one.</source>
        <translation>Invierte el desplazamiento con la rueda del ratón en todas las aplicaciones. No afecta a los paneles táctiles. Corvelle solo invierte los valores de dirección de los eventos de la rueda; no se registra ni se envía nada. Si otra herramienta o el propio ajuste del escritorio también invierte la rueda, ambos se anulan: deja solo uno.</translation>
    </message>
</context>
<context>
    <name>StatusMenu</name>
    <message>
        <source>Accessibility Permission Required</source>
        <translation>Se requiere permiso de accesibilidad</translation>
    </message>
    <message>
        <source>Open at Login</source>
        <translation>Abrir al iniciar sesión</translation>
    </message>
    <message>
        <source>Open at Login (Pending Approval)</source>
        <translation>Abrir al iniciar sesión (aprobación pendiente)</translation>
    </message>
    <message>
        <source>Open at Login (Unavailable)</source>
        <translation>Abrir al iniciar sesión (no disponible)</translation>
    </message>
    <message>
        <source>Open Login Items Settings…</source>
        <translation>Abrir ajustes de ítems de inicio…</translation>
    </message>
    <message>
        <source>Corvelle (%1 to show/hide)</source>
        <translation>Corvelle (%1 para mostrar/ocultar)</translation>
    </message>
    <message>
        <source>Corvelle</source>
        <translation>Corvelle</translation>
    </message>
    <message>
        <source>Corvelle wake delay</source>
        <translation>Retraso de aparición de Corvelle</translation>
    </message>
    <message>
        <source>Taskbar Size</source>
        <translation>Tamaño de la barra de tareas</translation>
    </message>
    <message>
        <source>Single/Multi-Display Mode</source>
        <translation>Modo de una o varias pantallas</translation>
    </message>
    <message>
        <source>Show Shelf</source>
        <translation>Mostrar estante</translation>
    </message>
    <message>
        <source>Show Trash</source>
        <translation>Mostrar papelera</translation>
    </message>
    <message>
        <source>Show app name on hover</source>
        <translation>Mostrar el nombre de la app al pasar el puntero</translation>
    </message>
    <message>
        <source>Keep maximized windows above the taskbar</source>
        <translation>Mantener las ventanas maximizadas sobre la barra de tareas</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Ajustes…</translation>
    </message>
    <message>
        <source>Quit Corvelle</source>
        <translation>Salir de Corvelle</translation>
    </message>
    <message>
        <source>Always Visible</source>
        <translation>Siempre visible</translation>
    </message>
    <message>
        <source>Never Wake</source>
        <translation>Nunca mostrar</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>Siempre</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Nunca</translation>
    </message>
    <message>
        <source>Follows the pointer</source>
        <translation>Sigue al puntero</translation>
    </message>
    <message>
        <source>Mirrored bars</source>
        <translation>Barras duplicadas</translation>
    </message>
    <message>
        <source>Multi-display mode</source>
        <translation>Modo de varias pantallas</translation>
    </message>
    <message>
        <source>Separate bar per display</source>
        <translation>Una barra por pantalla</translation>
    </message>
    <message>
        <source>Single-display mode</source>
        <translation>Modo de una pantalla</translation>
    </message>
    <message>
        <source>Hover a screen&apos;s bottom edge to switch</source>
        <translation>Pasa el puntero por el borde inferior de una pantalla para cambiar</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Pequeño</translation>
    </message>
    <message>
        <source>Large</source>
        <translation>Grande</translation>
    </message>
    <message>
        <source>The Vuze (⌥⌘D to show/hide)</source>
        <translation>Vuze (⌥⌘D para mostrar u ocultar)</translation>
    </message>
    <message>
        <source>The Vuze will restart</source>
        <translation>Vuze se reiniciará</translation>
    </message>
</context>
<context>
    <name>Taskbar</name>
    <message>
        <source>Taskbar</source>
        <translation>Barra de tareas</translation>
    </message>
</context>
<context>
    <name>WindowList</name>
    <message>
        <source>%1 — Desktop %2</source>
        <translation>%1 — Escritorio %2</translation>
    </message>
</context>
<context>
    <name>Popup</name>
    <message>
        <source>Trash</source>
        <translation>Papelera</translation>
    </message>
    <message>
        <source>Reading Trash…</source>
        <translation>Leyendo la papelera…</translation>
    </message>
    <message>
        <source>Trash is empty</source>
        <translation>La papelera está vacía</translation>
    </message>
    <message>
        <source>Empty Trash…</source>
        <translation>Vaciar papelera…</translation>
    </message>
    <message>
        <source>Shelf</source>
        <translation>Estante</translation>
    </message>
    <message>
        <source>Drag files here to park them</source>
        <translation>Arrastra archivos aquí para guardarlos</translation>
    </message>
    <message>
        <source>Some items can’t be accessed. Check that you may read their folder.</source>
        <translation>No se puede acceder a algunos elementos. Comprueba que puedes leer su carpeta.</translation>
    </message>
    <message>
        <source>Can’t read this folder</source>
        <translation>No se puede leer esta carpeta</translation>
    </message>
    <message>
        <source>Drawer</source>
        <translation>Cajón</translation>
    </message>
    <message>
        <source>Drag apps here</source>
        <translation>Arrastra apps aquí</translation>
    </message>
</context>
</TS>
