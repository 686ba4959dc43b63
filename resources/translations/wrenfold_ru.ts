<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>Alert</name>
    <message>
        <source>Are you sure you want to permanently erase the items in the Trash?</source>
        <translation>Удалить объекты из корзины без возможности восстановления?</translation>
    </message>
    <message>
        <source>You can’t undo this action.</source>
        <translation>Это действие нельзя отменить.</translation>
    </message>
    <message>
        <source>Empty Trash</source>
        <translation>Очистить корзину</translation>
    </message>
    <message>
        <source>Quit the app, then try again.</source>
        <translation>Завершите приложение и повторите попытку.</translation>
    </message>
    <message>
        <source>Couldn’t Change Open at Login</source>
        <translation>Не удалось изменить «Открывать при входе»</translation>
    </message>
    <message>
        <source>Couldn’t update the Login Items list.</source>
        <translation>Не удалось обновить список объектов входа.</translation>
    </message>
    <message>
        <source>Open at Login isn’t available on this computer.</source>
        <translation>«Открывать при входе» недоступно на этом компьютере.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Can’t open “%1”</source>
        <translation>Не удаётся открыть «%1»</translation>
    </message>
</context>
<context>
    <name>FileManager</name>
    <message>
        <source>Open in %1</source>
        <translation>Открыть в «%1»</translation>
    </message>
    <message>
        <source>Show in %1</source>
        <translation>Показать в «%1»</translation>
    </message>
    <message>
        <source>1 More in %1</source>
        <translation>Ещё 1 в «%1»</translation>
    </message>
    <message>
        <source>%2 More in %1</source>
        <translation>Ещё %2 в «%1»</translation>
    </message>
    <message>
        <source>Allow %1 automation to see what’s in the Trash</source>
        <translation>Разрешите автоматизацию «%1», чтобы видеть содержимое корзины</translation>
    </message>
    <message>
        <source>Open in %1 to see the rest</source>
        <translation>Откройте в «%1», чтобы увидеть остальное</translation>
    </message>
</context>
<context>
    <name>FinderWindowContentsError</name>
    <message>
        <source>%1 is temporarily unavailable</source>
        <translation>«%1» временно недоступен</translation>
    </message>
    <message>
        <source>Can’t locate this %1 window</source>
        <translation>Не удаётся найти это окно «%1»</translation>
    </message>
    <message>
        <source>This %1 window isn’t supported</source>
        <translation>Это окно «%1» не поддерживается</translation>
    </message>
    <message>
        <source>Permission to control %1 is required</source>
        <translation>Требуется разрешение на управление «%1»</translation>
    </message>
    <message>
        <source>Accessibility permission required</source>
        <translation>Требуется разрешение универсального доступа</translation>
    </message>
</context>
<context>
    <name>IssueKind</name>
    <message>
        <source>An extra cell appeared</source>
        <translation>Появилась лишняя ячейка</translation>
    </message>
    <message>
        <source>Its windows couldn&apos;t be read for a while; its cells may have lagged</source>
        <translation>Некоторое время не удавалось прочитать его окна; ячейки могли отставать</translation>
    </message>
    <message>
        <source>The taskbar kept showing and hiding around full screen</source>
        <translation>Панель задач то появлялась, то скрывалась при полноэкранном режиме</translation>
    </message>
    <message>
        <source>A maximized window couldn&apos;t be kept clear of the taskbar, so adjusting it was paused</source>
        <translation>Развёрнутое окно не удалось держать в стороне от панели задач, поэтому подстройка приостановлена</translation>
    </message>
    <message>
        <source>Fixed automatically</source>
        <translation>Исправлено автоматически</translation>
    </message>
    <message>
        <source>Recorded</source>
        <translation>Записано</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>Add Folder…</source>
        <translation>Добавить папку…</translation>
    </message>
    <message>
        <source>Clear Shelf</source>
        <translation>Очистить полку</translation>
    </message>
    <message>
        <source>Close Window</source>
        <translation>Закрыть окно</translation>
    </message>
    <message>
        <source>Connect to Server…</source>
        <translation>Подключиться к серверу…</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Copy Name</source>
        <translation>Скопировать имя</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>Скопировать путь</translation>
    </message>
    <message>
        <source>Display as</source>
        <translation>Показывать как</translation>
    </message>
    <message>
        <source>Empty Trash…</source>
        <translation>Очистить корзину…</translation>
    </message>
    <message>
        <source>Empty Trash</source>
        <translation>Очистить корзину</translation>
    </message>
    <message>
        <source>Force Quit</source>
        <translation>Завершить принудительно</translation>
    </message>
    <message>
        <source>Go to Folder…</source>
        <translation>Перейти к папке…</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Скрыть</translation>
    </message>
    <message>
        <source>Hide App</source>
        <translation>Скрыть приложение</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Свернуть</translation>
    </message>
    <message>
        <source>Minimized</source>
        <translation>Свёрнуто</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>Переместить в корзину</translation>
    </message>
    <message>
        <source>New Window</source>
        <translation>Новое окно</translation>
    </message>
    <message>
        <source>No Apps Available</source>
        <translation>Нет доступных приложений</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Open Shelf</source>
        <translation>Открыть полку</translation>
    </message>
    <message>
        <source>Open Trash</source>
        <translation>Открыть корзину</translation>
    </message>
    <message>
        <source>Open With</source>
        <translation>Открыть в программе</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Параметры</translation>
    </message>
    <message>
        <source>Pin to Left Side of Taskbar</source>
        <translation>Закрепить слева на панели задач</translation>
    </message>
    <message>
        <source>Pin to Taskbar</source>
        <translation>Закрепить на панели задач</translation>
    </message>
    <message>
        <source>Preview Contents</source>
        <translation>Просмотреть содержимое</translation>
    </message>
    <message>
        <source>Quit App</source>
        <translation>Завершить приложение</translation>
    </message>
    <message>
        <source>Recent Folders</source>
        <translation>Недавние папки</translation>
    </message>
    <message>
        <source>Most Used Files</source>
        <translation>Часто используемые файлы</translation>
    </message>
    <message>
        <source>Remove from Shelf</source>
        <translation>Убрать с полки</translation>
    </message>
    <message>
        <source>Remove from Taskbar</source>
        <translation>Убрать с панели задач</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Восстановить</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Показать</translation>
    </message>
    <message>
        <source>Sort by</source>
        <translation>Сортировать по</translation>
    </message>
    <message>
        <source>View content as</source>
        <translation>Показывать содержимое как</translation>
    </message>
    <message>
        <source>Date Added</source>
        <translation>Дата добавления</translation>
    </message>
    <message>
        <source>Date Created</source>
        <translation>Дата создания</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>Дата изменения</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Папка</translation>
    </message>
    <message>
        <source>Stack</source>
        <translation>Стопка</translation>
    </message>
    <message>
        <source>Fan</source>
        <translation>Веер</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>Сетка</translation>
    </message>
    <message>
        <source>List</source>
        <translation>Список</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Автоматически</translation>
    </message>
    <message>
        <source>Keep in Taskbar</source>
        <translation>Оставить на панели задач</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>No connected mouse supports reversing.</source>
        <translation>Ни одна подключённая мышь не поддерживает обратную прокрутку.</translation>
    </message>
    <message>
        <source>Can’t Use This Shortcut</source>
        <translation>Нельзя использовать это сочетание</translation>
    </message>
    <message>
        <source>Couldn’t Register the Shortcut</source>
        <translation>Не удалось зарегистрировать сочетание</translation>
    </message>
    <message>
        <source>%1 is already taken by another app. The previous shortcut stays active.</source>
        <translation>%1 уже занято другим приложением. Предыдущее сочетание остаётся активным.</translation>
    </message>
    <message>
        <source>Use at least one of Ctrl, Alt or Super.</source>
        <translation>Используйте хотя бы одну из клавиш Ctrl, Alt или Super.</translation>
    </message>
    <message>
        <source>Alt alone or Alt+Shift belongs to the applications’ menus.</source>
        <translation>Alt или Alt+Shift без других клавиш используются меню приложений.</translation>
    </message>
    <message>
        <source>This combination belongs to the desktop (Ctrl+Alt+D shows the desktop; Super+Alt is kept for the desktop’s own keys).</source>
        <translation>Это сочетание принадлежит рабочему столу (Ctrl+Alt+D показывает рабочий стол; Super+Alt зарезервировано для его собственных клавиш).</translation>
    </message>
    <message>
        <source>Escape, Backspace and Delete can’t be the key.</source>
        <translation>Esc, Backspace и Delete нельзя использовать как клавишу.</translation>
    </message>
    <message>
        <source>This key can’t be used as the shortcut key.</source>
        <translation>Эту клавишу нельзя использовать в сочетании.</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Позже</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Predict full-screen transitions to prevent taskbar flicker</source>
        <translation>Предсказывать переход в полноэкранный режим, чтобы панель не мигала</translation>
    </message>
    <message>
        <source>To keep the taskbar from flashing when a window goes full screen, Corvelle hides it as soon as you ask for full screen. It therefore watches the key presses of the whole session and recognizes only the full-screen keys (F11 and Super+Ctrl+F) and the keys that switch desktops (Super+Left/Right arrow). What you type is never recorded, logged, or sent anywhere. Turning this off stops the watching completely.</source>
        <translation>Чтобы панель задач не мигала, когда окно переходит в полноэкранный режим, Corvelle скрывает её, как только вы запрашиваете полный экран. Для этого он следит за нажатиями клавиш во всём сеансе и распознаёт только клавиши полноэкранного режима (F11 и Super+Ctrl+F) и клавиши переключения рабочих столов (Super+стрелка влево/вправо). Вводимый текст никогда не записывается, не журналируется и никуда не отправляется. Если выключить эту функцию, наблюдение полностью прекращается.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>The language change takes effect after Corvelle restarts.</source>
        <translation>Новый язык будет применён после перезапуска Corvelle.</translation>
    </message>
    <message>
        <source>Restart Corvelle</source>
        <translation>Перезапустить Corvelle</translation>
    </message>
    <message>
        <source>No Update Service</source>
        <translation>Нет службы обновлений</translation>
    </message>
    <message>
        <source>Corvelle is updated with the rest of your system, by its package manager.</source>
        <translation>Corvelle обновляется вместе с остальной системой её менеджером пакетов.</translation>
    </message>
    <message>
        <source>%1 in the last two weeks</source>
        <translation>%1 за последние две недели</translation>
    </message>
    <message>
        <source>%1 more — Copy Report includes all of them.</source>
        <translation>Ещё %1 — «Скопировать отчёт» включает все.</translation>
    </message>
    <message>
        <source>Couldn’t collect diagnostics. Try collecting again.</source>
        <translation>Не удалось собрать диагностику. Попробуйте ещё раз.</translation>
    </message>
    <message>
        <source>Collecting…</source>
        <translation>Сбор…</translation>
    </message>
    <message>
        <source>Collected at %1</source>
        <translation>Собрано в %1</translation>
    </message>
    <message>
        <source>%1 times</source>
        <translation>%1 раз</translation>
    </message>
    <message>
        <source>Remove Attachment</source>
        <translation>Удалить вложение</translation>
    </message>
    <message>
        <source>Ran into a problem or have an idea? Write to us here.</source>
        <translation>Столкнулись с проблемой или есть идея? Напишите нам здесь.</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>Add Screenshot or Recording…</source>
        <translation>Добавить снимок или запись экрана…</translation>
    </message>
    <message>
        <source>Attach Diagnostics</source>
        <translation>Приложить диагностику</translation>
    </message>
    <message>
        <source>Include Window Titles</source>
        <translation>Включить заголовки окон</translation>
    </message>
    <message>
        <source>Collect Again</source>
        <translation>Собрать снова</translation>
    </message>
    <message>
        <source>Email or WeChat ID (optional)</source>
        <translation>Эл. почта или ID WeChat (необязательно)</translation>
    </message>
    <message>
        <source>Only your message, the contact you enter, the app version, your system’s version, the interface language, the attachments you add (kept for at most 90 days) and diagnostics you choose to attach (app list and window state) are sent.</source>
        <translation>Отправляются только ваше сообщение, указанный контакт, версия приложения, версия системы, язык интерфейса, добавленные вложения (хранятся не более 90 дней) и диагностика, которую вы решили приложить (список приложений и состояние окон).</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Проверить обновления…</translation>
    </message>
    <message>
        <source>Check for updates automatically</source>
        <translation>Автоматически проверять обновления</translation>
    </message>
    <message>
        <source>Download and install updates automatically</source>
        <translation>Автоматически загружать и устанавливать обновления</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Оформление</translation>
    </message>
    <message>
        <source>Mark the active window with a bar</source>
        <translation>Отмечать активное окно полосой</translation>
    </message>
    <message>
        <source>Reset to Default</source>
        <translation>Сбросить по умолчанию</translation>
    </message>
    <message>
        <source>Show/hide taskbar shortcut</source>
        <translation>Сочетание для показа/скрытия панели задач</translation>
    </message>
    <message>
        <source>Reverse mouse scroll direction</source>
        <translation>Обратное направление прокрутки мыши</translation>
    </message>
    <message>
        <source>Show Setup Guide Again</source>
        <translation>Снова показать руководство по настройке</translation>
    </message>
    <message>
        <source>Diagnostic Report</source>
        <translation>Диагностический отчёт</translation>
    </message>
    <message>
        <source>The windows, permissions and settings Corvelle currently sees. Your home directory is shown as ~.</source>
        <translation>Окна, разрешения и настройки, которые сейчас видит Corvelle. Домашняя папка показана как ~.</translation>
    </message>
    <message>
        <source>Event Log</source>
        <translation>Журнал событий</translation>
    </message>
    <message>
        <source>Corvelle hasn&apos;t noticed anything unusual in the last two weeks.</source>
        <translation>За последние две недели Corvelle не заметил ничего необычного.</translation>
    </message>
    <message>
        <source>Only problems Corvelle can notice by itself are listed here.</source>
        <translation>Здесь перечислены только проблемы, которые Corvelle замечает сам.</translation>
    </message>
    <message>
        <source>Problems Corvelle doesn&apos;t notice itself, such as an extra cell, won&apos;t appear here. If you see one, click Copy Report while it&apos;s still on screen.</source>
        <translation>Проблемы, которые Corvelle сам не замечает, например лишняя ячейка, здесь не появятся. Если вы видите такую, нажмите «Скопировать отчёт», пока она на экране.</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Скопировано</translation>
    </message>
    <message>
        <source>Copy Report</source>
        <translation>Скопировать отчёт</translation>
    </message>
    <message>
        <source>Choose screenshots or screen recordings to send with your feedback.</source>
        <translation>Выберите снимки или записи экрана для отправки с отзывом.</translation>
    </message>
    <message>
        <source>Attach</source>
        <translation>Прикрепить</translation>
    </message>
    <message>
        <source>Press new shortcut…</source>
        <translation>Нажмите новое сочетание…</translation>
    </message>
    <message>
        <source>Collecting diagnostics…</source>
        <translation>Сбор диагностики…</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Основные</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Дополнительно</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>Отзыв</translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation>Диагностика</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Version %1 (%2)</source>
        <translation>Версия %1 (%2)</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Версия %1</translation>
    </message>
    <message>
        <source>Version (%1)</source>
        <translation>Версия (%1)</translation>
    </message>
    <message>
        <source>Not Installed</source>
        <translation>Не установлено</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Светлое</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Тёмное</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Системное</translation>
    </message>
    <message>
        <source>Bug Report</source>
        <translation>Сообщение об ошибке</translation>
    </message>
    <message>
        <source>Feature Suggestion</source>
        <translation>Предложение функции</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Другое</translation>
    </message>
    <message>
        <source>What went wrong? What did you do when it happened? Paste any details that might help.</source>
        <translation>Что пошло не так? Что вы делали в этот момент? Вставьте любые подробности, которые могут помочь.</translation>
    </message>
    <message>
        <source>What should Corvelle add or improve? Tell us how you'd use it.</source>
        <translation>Что Corvelle стоит добавить или улучшить? Расскажите, как бы вы это использовали.</translation>
    </message>
    <message>
        <source>Anything you want to say — write it here.</source>
        <translation>Всё, что хотите сказать, — напишите здесь.</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Отправить</translation>
    </message>
    <message>
        <source>Sending…</source>
        <translation>Отправка…</translation>
    </message>
    <message>
        <source>Feedback Sent</source>
        <translation>Отзыв отправлен</translation>
    </message>
    <message>
        <source>Thanks — we read every message.</source>
        <translation>Спасибо — мы читаем каждое сообщение.</translation>
    </message>
    <message>
        <source>Can’t Send Right Now</source>
        <translation>Сейчас не удаётся отправить</translation>
    </message>
    <message>
        <source>Check your network connection and try again, or email</source>
        <translation>Проверьте подключение к сети и повторите попытку или напишите на</translation>
    </message>
    <message>
        <source>Sending Too Often</source>
        <translation>Слишком частая отправка</translation>
    </message>
    <message>
        <source>You’ve sent too many messages in a short time. Try again in a little while — your message and attachments are still here.</source>
        <translation>Вы отправили слишком много сообщений за короткое время. Повторите попытку чуть позже — сообщение и вложения сохранены.</translation>
    </message>
    <message>
        <source>Attachment Limit Reached for Today</source>
        <translation>Дневной лимит вложений исчерпан</translation>
    </message>
    <message>
        <source>Today’s attachment allowance is used up. Remove the attachments to send just the text, try again tomorrow, or email</source>
        <translation>Дневной лимит вложений исчерпан. Удалите вложения, чтобы отправить только текст, повторите попытку завтра или напишите на</translation>
    </message>
    <message>
        <source>The Server Didn’t Accept It</source>
        <translation>Сервер не принял сообщение</translation>
    </message>
    <message>
        <source>Your message or attachments were not accepted. Try shortening the message or using a different file, or email</source>
        <translation>Сообщение или вложения не приняты. Сократите сообщение или выберите другой файл либо напишите на</translation>
    </message>
    <message>
        <source>Feedback Is Unavailable</source>
        <translation>Отзывы недоступны</translation>
    </message>
    <message>
        <source>The feedback service is temporarily unavailable. Try again later, or email</source>
        <translation>Служба отзывов временно недоступна. Повторите попытку позже или напишите на</translation>
    </message>
    <message>
        <source>An Attachment Can’t Be Read</source>
        <translation>Не удаётся прочитать вложение</translation>
    </message>
    <message>
        <source>It may have been moved or deleted. Remove it and add it again.</source>
        <translation>Возможно, его переместили или удалили. Удалите вложение и добавьте его снова.</translation>
    </message>
    <message>
        <source>Message Is Empty</source>
        <translation>Сообщение пустое</translation>
    </message>
    <message>
        <source>Write something first.</source>
        <translation>Сначала напишите что-нибудь.</translation>
    </message>
    <message>
        <source>Message Is Too Long</source>
        <translation>Сообщение слишком длинное</translation>
    </message>
    <message>
        <source>Keep it under 2000 characters.</source>
        <translation>Не более 2000 символов.</translation>
    </message>
    <message>
        <source>Contact Is Too Long</source>
        <translation>Контакт слишком длинный</translation>
    </message>
    <message>
        <source>Keep it under 120 characters.</source>
        <translation>Не более 120 символов.</translation>
    </message>
    <message>
        <source>Image Is Too Large</source>
        <translation>Изображение слишком большое</translation>
    </message>
    <message>
        <source>Each image must be 10 MB or smaller.</source>
        <translation>Каждое изображение должно быть не больше 10 МБ.</translation>
    </message>
    <message>
        <source>Video Is Too Large</source>
        <translation>Видео слишком большое</translation>
    </message>
    <message>
        <source>Each video must be 30 MB or smaller.</source>
        <translation>Каждое видео должно быть не больше 30 МБ.</translation>
    </message>
    <message>
        <source>Too Many Attachments</source>
        <translation>Слишком много вложений</translation>
    </message>
    <message>
        <source>You can attach up to 3 files. Remove one first.</source>
        <translation>Можно прикрепить не больше 3 файлов. Сначала удалите один.</translation>
    </message>
    <message>
        <source>File Type Not Supported</source>
        <translation>Тип файла не поддерживается</translation>
    </message>
    <message>
        <source>Attach a screenshot (PNG, JPEG, GIF, HEIC) or a screen recording (MOV, MP4).</source>
        <translation>Прикрепите снимок экрана (PNG, JPEG, GIF, HEIC) или запись экрана (MOV, MP4).</translation>
    </message>
    <message>
        <source>Attachments Are Too Large</source>
        <translation>Вложения слишком большие</translation>
    </message>
    <message>
        <source>All attachments together must be 40 MB or smaller.</source>
        <translation>Общий размер вложений должен быть не больше 40 МБ.</translation>
    </message>
    <message>
        <source>Can’t Read That File</source>
        <translation>Не удаётся прочитать файл</translation>
    </message>
    <message>
        <source>The file could not be read. Try choosing it again.</source>
        <translation>Не удалось прочитать файл. Попробуйте выбрать его снова.</translation>
    </message>
    <message>
        <source>Flips mouse-wheel scrolling for every application. Touchpads are not affected. Corvelle only inverts the direction values of scroll-wheel events; nothing is recorded or sent anywhere. If another tool or the desktop’s own setting also reverses the wheel, the two cancel out — keep only one.</source>
        <translation>Меняет направление прокрутки колесом мыши во всех приложениях. Сенсорные панели не затрагиваются. Corvelle лишь меняет знак направления в событиях колеса; ничего не записывается и никуда не отправляется. Если другая программа или настройка рабочего стола тоже переворачивает колесо, они взаимно отменяются — оставьте только одну.</translation>
    </message>
</context>
<context>
    <name>StatusMenu</name>
    <message>
        <source>Accessibility Permission Required</source>
        <translation>Требуется разрешение универсального доступа</translation>
    </message>
    <message>
        <source>Open at Login</source>
        <translation>Открывать при входе</translation>
    </message>
    <message>
        <source>Open at Login (Pending Approval)</source>
        <translation>Открывать при входе (ожидает одобрения)</translation>
    </message>
    <message>
        <source>Open at Login (Unavailable)</source>
        <translation>Открывать при входе (недоступно)</translation>
    </message>
    <message>
        <source>Open Login Items Settings…</source>
        <translation>Открыть настройки объектов входа…</translation>
    </message>
    <message>
        <source>Corvelle (%1 to show/hide)</source>
        <translation>Corvelle (%1 — показать/скрыть)</translation>
    </message>
    <message>
        <source>Corvelle</source>
        <translation>Corvelle</translation>
    </message>
    <message>
        <source>Corvelle wake delay</source>
        <translation>Задержка появления Corvelle</translation>
    </message>
    <message>
        <source>Taskbar Size</source>
        <translation>Размер панели задач</translation>
    </message>
    <message>
        <source>Single/Multi-Display Mode</source>
        <translation>Режим одного/нескольких дисплеев</translation>
    </message>
    <message>
        <source>Show Shelf</source>
        <translation>Показывать полку</translation>
    </message>
    <message>
        <source>Show Trash</source>
        <translation>Показывать корзину</translation>
    </message>
    <message>
        <source>Show app name on hover</source>
        <translation>Показывать имя приложения при наведении</translation>
    </message>
    <message>
        <source>Keep maximized windows above the taskbar</source>
        <translation>Держать развёрнутые окна над панелью задач</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Настройки…</translation>
    </message>
    <message>
        <source>Quit Corvelle</source>
        <translation>Завершить Corvelle</translation>
    </message>
    <message>
        <source>Always Visible</source>
        <translation>Всегда видна</translation>
    </message>
    <message>
        <source>Never Wake</source>
        <translation>Никогда не показывать</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>Всегда</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Никогда</translation>
    </message>
    <message>
        <source>Follows the pointer</source>
        <translation>Следует за указателем</translation>
    </message>
    <message>
        <source>Mirrored bars</source>
        <translation>Зеркальные панели</translation>
    </message>
    <message>
        <source>Multi-display mode</source>
        <translation>Режим нескольких дисплеев</translation>
    </message>
    <message>
        <source>Separate bar per display</source>
        <translation>Отдельная панель на каждом дисплее</translation>
    </message>
    <message>
        <source>Single-display mode</source>
        <translation>Режим одного дисплея</translation>
    </message>
    <message>
        <source>Hover a screen&apos;s bottom edge to switch</source>
        <translation>Наведите на нижний край экрана, чтобы переключить</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Маленький</translation>
    </message>
    <message>
        <source>Large</source>
        <translation>Большой</translation>
    </message>
    <message>
        <source>The Vuze (⌥⌘D to show/hide)</source>
        <translation>Vuze (⌥⌘D — показать/скрыть)</translation>
    </message>
    <message>
        <source>The Vuze will restart</source>
        <translation>Vuze будет перезапущен</translation>
    </message>
</context>
<context>
    <name>Taskbar</name>
    <message>
        <source>Taskbar</source>
        <translation>Панель задач</translation>
    </message>
</context>
<context>
    <name>WindowList</name>
    <message>
        <source>%1 — Desktop %2</source>
        <translation>%1 — Рабочий стол %2</translation>
    </message>
</context>
<context>
    <name>Popup</name>
    <message>
        <source>Trash</source>
        <translation>Корзина</translation>
    </message>
    <message>
        <source>Reading Trash…</source>
        <translation>Чтение корзины…</translation>
    </message>
    <message>
        <source>Trash is empty</source>
        <translation>Корзина пуста</translation>
    </message>
    <message>
        <source>Empty Trash…</source>
        <translation>Очистить корзину…</translation>
    </message>
    <message>
        <source>Shelf</source>
        <translation>Полка</translation>
    </message>
    <message>
        <source>Drag files here to park them</source>
        <translation>Перетащите сюда файлы, чтобы отложить их</translation>
    </message>
    <message>
        <source>Some items can’t be accessed. Check that you may read their folder.</source>
        <translation>Некоторые объекты недоступны. Проверьте, есть ли у вас право читать их папку.</translation>
    </message>
    <message>
        <source>Can’t read this folder</source>
        <translation>Не удаётся прочитать эту папку</translation>
    </message>
    <message>
        <source>Drawer</source>
        <translation>Ящик</translation>
    </message>
    <message>
        <source>Drag apps here</source>
        <translation>Перетащите сюда приложения</translation>
    </message>
</context>
</TS>
