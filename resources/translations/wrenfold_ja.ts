<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>Alert</name>
    <message>
        <source>Are you sure you want to permanently erase the items in the Trash?</source>
        <translation>ゴミ箱の項目を完全に消去してもよろしいですか？</translation>
    </message>
    <message>
        <source>You can’t undo this action.</source>
        <translation>この操作は取り消せません。</translation>
    </message>
    <message>
        <source>Empty Trash</source>
        <translation>ゴミ箱を空にする</translation>
    </message>
    <message>
        <source>Quit the app, then try again.</source>
        <translation>アプリを終了してから、もう一度お試しください。</translation>
    </message>
    <message>
        <source>Couldn’t Change Open at Login</source>
        <translation>“ログイン時に開く”を変更できませんでした</translation>
    </message>
    <message>
        <source>Couldn’t update the Login Items list.</source>
        <translation>ログイン項目のリストを更新できませんでした。</translation>
    </message>
    <message>
        <source>Open at Login isn’t available on this computer.</source>
        <translation>このコンピュータでは“ログイン時に開く”を利用できません。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Can’t open “%1”</source>
        <translation>“%1”を開けません</translation>
    </message>
</context>
<context>
    <name>FileManager</name>
    <message>
        <source>Open in %1</source>
        <translation>“%1”で開く</translation>
    </message>
    <message>
        <source>Show in %1</source>
        <translation>“%1”で表示</translation>
    </message>
    <message>
        <source>1 More in %1</source>
        <translation>“%1”にあと 1 項目</translation>
    </message>
    <message>
        <source>%2 More in %1</source>
        <translation>“%1”にあと %2 項目</translation>
    </message>
    <message>
        <source>Allow %1 automation to see what’s in the Trash</source>
        <translation>ゴミ箱の中身を見るには“%1”のオートメーションを許可してください</translation>
    </message>
    <message>
        <source>Open in %1 to see the rest</source>
        <translation>残りは“%1”で開いて確認してください</translation>
    </message>
</context>
<context>
    <name>FinderWindowContentsError</name>
    <message>
        <source>%1 is temporarily unavailable</source>
        <translation>“%1”は一時的に利用できません</translation>
    </message>
    <message>
        <source>Can’t locate this %1 window</source>
        <translation>この“%1”ウインドウが見つかりません</translation>
    </message>
    <message>
        <source>This %1 window isn’t supported</source>
        <translation>この“%1”ウインドウには対応していません</translation>
    </message>
    <message>
        <source>Permission to control %1 is required</source>
        <translation>“%1”を制御する許可が必要です</translation>
    </message>
    <message>
        <source>Accessibility permission required</source>
        <translation>アクセシビリティの許可が必要です</translation>
    </message>
</context>
<context>
    <name>IssueKind</name>
    <message>
        <source>An extra cell appeared</source>
        <translation>余分なセルが現れました</translation>
    </message>
    <message>
        <source>Its windows couldn&apos;t be read for a while; its cells may have lagged</source>
        <translation>しばらくウインドウを読み取れませんでした。セルの表示が遅れた可能性があります</translation>
    </message>
    <message>
        <source>The taskbar kept showing and hiding around full screen</source>
        <translation>フルスクリーンの前後でタスクバーが表示と非表示を繰り返しました</translation>
    </message>
    <message>
        <source>A maximized window couldn&apos;t be kept clear of the taskbar, so adjusting it was paused</source>
        <translation>最大化したウインドウをタスクバーから離しておけなかったため、調整を一時停止しました</translation>
    </message>
    <message>
        <source>Fixed automatically</source>
        <translation>自動的に修正されました</translation>
    </message>
    <message>
        <source>Recorded</source>
        <translation>記録済み</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>Add Folder…</source>
        <translation>フォルダを追加…</translation>
    </message>
    <message>
        <source>Clear Shelf</source>
        <translation>棚を空にする</translation>
    </message>
    <message>
        <source>Close Window</source>
        <translation>ウインドウを閉じる</translation>
    </message>
    <message>
        <source>Connect to Server…</source>
        <translation>サーバへ接続…</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message>
        <source>Copy Name</source>
        <translation>名前をコピー</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>パスをコピー</translation>
    </message>
    <message>
        <source>Display as</source>
        <translation>表示形式</translation>
    </message>
    <message>
        <source>Empty Trash…</source>
        <translation>ゴミ箱を空にする…</translation>
    </message>
    <message>
        <source>Empty Trash</source>
        <translation>ゴミ箱を空にする</translation>
    </message>
    <message>
        <source>Force Quit</source>
        <translation>強制終了</translation>
    </message>
    <message>
        <source>Go to Folder…</source>
        <translation>フォルダへ移動…</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>隠す</translation>
    </message>
    <message>
        <source>Hide App</source>
        <translation>アプリを隠す</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>しまう</translation>
    </message>
    <message>
        <source>Minimized</source>
        <translation>しまった状態</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>ゴミ箱に入れる</translation>
    </message>
    <message>
        <source>New Window</source>
        <translation>新規ウインドウ</translation>
    </message>
    <message>
        <source>No Apps Available</source>
        <translation>利用できるアプリはありません</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開く</translation>
    </message>
    <message>
        <source>Open Shelf</source>
        <translation>棚を開く</translation>
    </message>
    <message>
        <source>Open Trash</source>
        <translation>ゴミ箱を開く</translation>
    </message>
    <message>
        <source>Open With</source>
        <translation>このアプリケーションで開く</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>オプション</translation>
    </message>
    <message>
        <source>Pin to Left Side of Taskbar</source>
        <translation>タスクバーの左側に固定</translation>
    </message>
    <message>
        <source>Pin to Taskbar</source>
        <translation>タスクバーに固定</translation>
    </message>
    <message>
        <source>Preview Contents</source>
        <translation>内容をプレビュー</translation>
    </message>
    <message>
        <source>Quit App</source>
        <translation>アプリを終了</translation>
    </message>
    <message>
        <source>Recent Folders</source>
        <translation>最近使ったフォルダ</translation>
    </message>
    <message>
        <source>Most Used Files</source>
        <translation>よく使うファイル</translation>
    </message>
    <message>
        <source>Remove from Shelf</source>
        <translation>棚から取り除く</translation>
    </message>
    <message>
        <source>Remove from Taskbar</source>
        <translation>タスクバーから取り除く</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>元に戻す</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>表示</translation>
    </message>
    <message>
        <source>Sort by</source>
        <translation>並べ替え</translation>
    </message>
    <message>
        <source>View content as</source>
        <translation>内容の表示</translation>
    </message>
    <message>
        <source>Date Added</source>
        <translation>追加日</translation>
    </message>
    <message>
        <source>Date Created</source>
        <translation>作成日</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>変更日</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>種類</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>フォルダ</translation>
    </message>
    <message>
        <source>Stack</source>
        <translation>スタック</translation>
    </message>
    <message>
        <source>Fan</source>
        <translation>扇形</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>グリッド</translation>
    </message>
    <message>
        <source>List</source>
        <translation>リスト</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>自動</translation>
    </message>
    <message>
        <source>Keep in Taskbar</source>
        <translation>タスクバーに残す</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>No connected mouse supports reversing.</source>
        <translation>接続中のマウスはスクロール方向の反転に対応していません。</translation>
    </message>
    <message>
        <source>Can’t Use This Shortcut</source>
        <translation>このショートカットは使用できません</translation>
    </message>
    <message>
        <source>Couldn’t Register the Shortcut</source>
        <translation>ショートカットを登録できませんでした</translation>
    </message>
    <message>
        <source>%1 is already taken by another app. The previous shortcut stays active.</source>
        <translation>%1 はすでに別のアプリで使われています。以前のショートカットが引き続き有効です。</translation>
    </message>
    <message>
        <source>Use at least one of Ctrl, Alt or Super.</source>
        <translation>Ctrl、Alt、Super のいずれかを 1 つ以上使用してください。</translation>
    </message>
    <message>
        <source>Alt alone or Alt+Shift belongs to the applications’ menus.</source>
        <translation>Alt 単独や Alt+Shift はアプリケーションのメニューで使われます。</translation>
    </message>
    <message>
        <source>This combination belongs to the desktop (Ctrl+Alt+D shows the desktop; Super+Alt is kept for the desktop’s own keys).</source>
        <translation>この組み合わせはデスクトップで使われます（Ctrl+Alt+D はデスクトップを表示し、Super+Alt はデスクトップ自身のキー用です）。</translation>
    </message>
    <message>
        <source>Escape, Backspace and Delete can’t be the key.</source>
        <translation>Esc、Backspace、Delete はキーに使用できません。</translation>
    </message>
    <message>
        <source>This key can’t be used as the shortcut key.</source>
        <translation>このキーはショートカットキーに使用できません。</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>後で</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Predict full-screen transitions to prevent taskbar flicker</source>
        <translation>フルスクリーンへの切り替えを予測してタスクバーのちらつきを防ぐ</translation>
    </message>
    <message>
        <source>To keep the taskbar from flashing when a window goes full screen, Corvelle hides it as soon as you ask for full screen. It therefore watches the key presses of the whole session and recognizes only the full-screen keys (F11 and Super+Ctrl+F) and the keys that switch desktops (Super+Left/Right arrow). What you type is never recorded, logged, or sent anywhere. Turning this off stops the watching completely.</source>
        <translation>ウインドウがフルスクリーンになるときにタスクバーがちらつかないよう、Corvelle はフルスクリーンが要求されるとすぐにタスクバーを隠します。そのためセッション全体のキー操作を監視しますが、認識するのはフルスクリーンのキー（F11 と Super+Ctrl+F）とデスクトップを切り替えるキー（Super+左右矢印）だけです。入力内容が記録、ログ保存、送信されることはありません。オフにすると監視は完全に停止します。</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>言語</translation>
    </message>
    <message>
        <source>The language change takes effect after Corvelle restarts.</source>
        <translation>言語の変更は Corvelle の再起動後に反映されます。</translation>
    </message>
    <message>
        <source>Restart Corvelle</source>
        <translation>Corvelle を再起動</translation>
    </message>
    <message>
        <source>No Update Service</source>
        <translation>アップデートサービスはありません</translation>
    </message>
    <message>
        <source>Corvelle is updated with the rest of your system, by its package manager.</source>
        <translation>Corvelle はシステムのパッケージマネージャによって、システムのほかの部分と一緒にアップデートされます。</translation>
    </message>
    <message>
        <source>%1 in the last two weeks</source>
        <translation>過去 2 週間に %1</translation>
    </message>
    <message>
        <source>%1 more — Copy Report includes all of them.</source>
        <translation>ほかに %1 件 — “レポートをコピー”にはすべて含まれます。</translation>
    </message>
    <message>
        <source>Couldn’t collect diagnostics. Try collecting again.</source>
        <translation>診断情報を収集できませんでした。もう一度収集してください。</translation>
    </message>
    <message>
        <source>Collecting…</source>
        <translation>収集中…</translation>
    </message>
    <message>
        <source>Collected at %1</source>
        <translation>%1 に収集</translation>
    </message>
    <message>
        <source>%1 times</source>
        <translation>%1 回</translation>
    </message>
    <message>
        <source>Remove Attachment</source>
        <translation>添付ファイルを削除</translation>
    </message>
    <message>
        <source>Ran into a problem or have an idea? Write to us here.</source>
        <translation>問題が起きたり、アイデアがあったりしたら、ここからお知らせください。</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>種類</translation>
    </message>
    <message>
        <source>Add Screenshot or Recording…</source>
        <translation>スクリーンショットまたは収録を追加…</translation>
    </message>
    <message>
        <source>Attach Diagnostics</source>
        <translation>診断情報を添付</translation>
    </message>
    <message>
        <source>Include Window Titles</source>
        <translation>ウインドウのタイトルを含める</translation>
    </message>
    <message>
        <source>Collect Again</source>
        <translation>もう一度収集</translation>
    </message>
    <message>
        <source>Email or WeChat ID (optional)</source>
        <translation>メールアドレスまたは WeChat ID（任意）</translation>
    </message>
    <message>
        <source>Only your message, the contact you enter, the app version, your system’s version, the interface language, the attachments you add (kept for at most 90 days) and diagnostics you choose to attach (app list and window state) are sent.</source>
        <translation>送信されるのは、メッセージ、入力した連絡先、アプリのバージョン、システムのバージョン、表示言語、追加した添付ファイル（最長 90 日間保管）、添付を選んだ診断情報（アプリのリストとウインドウの状態）だけです。</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>アップデートを確認…</translation>
    </message>
    <message>
        <source>Check for updates automatically</source>
        <translation>アップデートを自動的に確認</translation>
    </message>
    <message>
        <source>Download and install updates automatically</source>
        <translation>アップデートを自動的にダウンロードしてインストール</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>外観</translation>
    </message>
    <message>
        <source>Mark the active window with a bar</source>
        <translation>アクティブなウインドウをバーで示す</translation>
    </message>
    <message>
        <source>Reset to Default</source>
        <translation>デフォルトに戻す</translation>
    </message>
    <message>
        <source>Show/hide taskbar shortcut</source>
        <translation>タスクバーの表示/非表示ショートカット</translation>
    </message>
    <message>
        <source>Reverse mouse scroll direction</source>
        <translation>マウスのスクロール方向を反転</translation>
    </message>
    <message>
        <source>Show Setup Guide Again</source>
        <translation>設定ガイドをもう一度表示</translation>
    </message>
    <message>
        <source>Diagnostic Report</source>
        <translation>診断レポート</translation>
    </message>
    <message>
        <source>The windows, permissions and settings Corvelle currently sees. Your home directory is shown as ~.</source>
        <translation>Corvelle が現在認識しているウインドウ、許可、設定です。ホームディレクトリは ~ と表示されます。</translation>
    </message>
    <message>
        <source>Event Log</source>
        <translation>イベントログ</translation>
    </message>
    <message>
        <source>Corvelle hasn&apos;t noticed anything unusual in the last two weeks.</source>
        <translation>過去 2 週間、Corvelle は異常に気づいていません。</translation>
    </message>
    <message>
        <source>Only problems Corvelle can notice by itself are listed here.</source>
        <translation>ここには Corvelle が自分で気づける問題だけが表示されます。</translation>
    </message>
    <message>
        <source>Problems Corvelle doesn&apos;t notice itself, such as an extra cell, won&apos;t appear here. If you see one, click Copy Report while it&apos;s still on screen.</source>
        <translation>余分なセルなど Corvelle が自分で気づけない問題はここに表示されません。見つけたら、画面に表示されているうちに“レポートをコピー”をクリックしてください。</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>コピーしました</translation>
    </message>
    <message>
        <source>Copy Report</source>
        <translation>レポートをコピー</translation>
    </message>
    <message>
        <source>Choose screenshots or screen recordings to send with your feedback.</source>
        <translation>フィードバックと一緒に送るスクリーンショットまたは画面収録を選択してください。</translation>
    </message>
    <message>
        <source>Attach</source>
        <translation>添付</translation>
    </message>
    <message>
        <source>Press new shortcut…</source>
        <translation>新しいショートカットを押してください…</translation>
    </message>
    <message>
        <source>Collecting diagnostics…</source>
        <translation>診断情報を収集中…</translation>
    </message>
    <message>
        <source>General</source>
        <translation>一般</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>詳細</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>フィードバック</translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation>診断</translation>
    </message>
    <message>
        <source>About</source>
        <translation>情報</translation>
    </message>
    <message>
        <source>Version %1 (%2)</source>
        <translation>バージョン %1（%2）</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>バージョン %1</translation>
    </message>
    <message>
        <source>Version (%1)</source>
        <translation>バージョン（%1）</translation>
    </message>
    <message>
        <source>Not Installed</source>
        <translation>未インストール</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>ライト</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>ダーク</translation>
    </message>
    <message>
        <source>System</source>
        <translation>システム</translation>
    </message>
    <message>
        <source>Bug Report</source>
        <translation>不具合の報告</translation>
    </message>
    <message>
        <source>Feature Suggestion</source>
        <translation>機能の提案</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>その他</translation>
    </message>
    <message>
        <source>What went wrong? What did you do when it happened? Paste any details that might help.</source>
        <translation>何が起きましたか？そのとき何をしていましたか？役立ちそうな詳細を貼り付けてください。</translation>
    </message>
    <message>
        <source>What should Corvelle add or improve? Tell us how you'd use it.</source>
        <translation>Corvelle に追加・改善してほしいことは？どのように使いたいか教えてください。</translation>
    </message>
    <message>
        <source>Anything you want to say — write it here.</source>
        <translation>伝えたいことを何でもここに書いてください。</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>送信</translation>
    </message>
    <message>
        <source>Sending…</source>
        <translation>送信中…</translation>
    </message>
    <message>
        <source>Feedback Sent</source>
        <translation>フィードバックを送信しました</translation>
    </message>
    <message>
        <source>Thanks — we read every message.</source>
        <translation>ありがとうございます。すべてのメッセージに目を通しています。</translation>
    </message>
    <message>
        <source>Can’t Send Right Now</source>
        <translation>現在は送信できません</translation>
    </message>
    <message>
        <source>Check your network connection and try again, or email</source>
        <translation>ネットワーク接続を確認してもう一度お試しいただくか、次の宛先にメールしてください:</translation>
    </message>
    <message>
        <source>Sending Too Often</source>
        <translation>送信回数が多すぎます</translation>
    </message>
    <message>
        <source>You’ve sent too many messages in a short time. Try again in a little while — your message and attachments are still here.</source>
        <translation>短時間に送信したメッセージが多すぎます。しばらくしてからもう一度お試しください。メッセージと添付ファイルはそのまま残っています。</translation>
    </message>
    <message>
        <source>Attachment Limit Reached for Today</source>
        <translation>本日の添付ファイルの上限に達しました</translation>
    </message>
    <message>
        <source>Today’s attachment allowance is used up. Remove the attachments to send just the text, try again tomorrow, or email</source>
        <translation>本日の添付ファイルの割り当てを使い切りました。添付ファイルを外してテキストだけを送信するか、明日もう一度お試しいただくか、次の宛先にメールしてください:</translation>
    </message>
    <message>
        <source>The Server Didn’t Accept It</source>
        <translation>サーバに受け付けられませんでした</translation>
    </message>
    <message>
        <source>Your message or attachments were not accepted. Try shortening the message or using a different file, or email</source>
        <translation>メッセージまたは添付ファイルが受け付けられませんでした。メッセージを短くするか別のファイルを使うか、次の宛先にメールしてください:</translation>
    </message>
    <message>
        <source>Feedback Is Unavailable</source>
        <translation>フィードバックは利用できません</translation>
    </message>
    <message>
        <source>The feedback service is temporarily unavailable. Try again later, or email</source>
        <translation>フィードバックサービスは一時的に利用できません。後でもう一度お試しいただくか、次の宛先にメールしてください:</translation>
    </message>
    <message>
        <source>An Attachment Can’t Be Read</source>
        <translation>添付ファイルを読み込めません</translation>
    </message>
    <message>
        <source>It may have been moved or deleted. Remove it and add it again.</source>
        <translation>移動または削除された可能性があります。いったん外してからもう一度追加してください。</translation>
    </message>
    <message>
        <source>Message Is Empty</source>
        <translation>メッセージが空です</translation>
    </message>
    <message>
        <source>Write something first.</source>
        <translation>先に何か書いてください。</translation>
    </message>
    <message>
        <source>Message Is Too Long</source>
        <translation>メッセージが長すぎます</translation>
    </message>
    <message>
        <source>Keep it under 2000 characters.</source>
        <translation>2000 文字未満にしてください。</translation>
    </message>
    <message>
        <source>Contact Is Too Long</source>
        <translation>連絡先が長すぎます</translation>
    </message>
    <message>
        <source>Keep it under 120 characters.</source>
        <translation>120 文字未満にしてください。</translation>
    </message>
    <message>
        <source>Image Is Too Large</source>
        <translation>画像が大きすぎます</translation>
    </message>
    <message>
        <source>Each image must be 10 MB or smaller.</source>
        <translation>画像は 1 つあたり 10 MB 以下にしてください。</translation>
    </message>
    <message>
        <source>Video Is Too Large</source>
        <translation>ビデオが大きすぎます</translation>
    </message>
    <message>
        <source>Each video must be 30 MB or smaller.</source>
        <translation>ビデオは 1 つあたり 30 MB 以下にしてください。</translation>
    </message>
    <message>
        <source>Too Many Attachments</source>
        <translation>添付ファイルが多すぎます</translation>
    </message>
    <message>
        <source>You can attach up to 3 files. Remove one first.</source>
        <translation>添付できるファイルは 3 つまでです。先に 1 つ外してください。</translation>
    </message>
    <message>
        <source>File Type Not Supported</source>
        <translation>このファイルの種類には対応していません</translation>
    </message>
    <message>
        <source>Attach a screenshot (PNG, JPEG, GIF, HEIC) or a screen recording (MOV, MP4).</source>
        <translation>スクリーンショット（PNG、JPEG、GIF、HEIC）または画面収録（MOV、MP4）を添付してください。</translation>
    </message>
    <message>
        <source>Attachments Are Too Large</source>
        <translation>添付ファイルが大きすぎます</translation>
    </message>
    <message>
        <source>All attachments together must be 40 MB or smaller.</source>
        <translation>添付ファイルは合計 40 MB 以下にしてください。</translation>
    </message>
    <message>
        <source>Can’t Read That File</source>
        <translation>そのファイルを読み込めません</translation>
    </message>
    <message>
        <source>The file could not be read. Try choosing it again.</source>
        <translation>ファイルを読み込めませんでした。もう一度選び直してください。</translation>
    </message>
    <message>
        <source>Flips mouse-wheel scrolling for every application. Touchpads are not affected. Corvelle only inverts the direction values of scroll-wheel events; nothing is recorded or sent anywhere. If another tool or the desktop’s own setting also reverses the wheel, the two cancel out — keep only one.</source>
        <translation>すべてのアプリケーションでマウスホイールのスクロール方向を反転します。タッチパッドには影響しません。Corvelle はスクロールホイールイベントの方向の値を反転するだけで、何も記録・送信しません。ほかのツールやデスクトップ自体の設定でもホイールを反転していると打ち消し合うため、どちらか一方だけにしてください。</translation>
    </message>
</context>
<context>
    <name>StatusMenu</name>
    <message>
        <source>Accessibility Permission Required</source>
        <translation>アクセシビリティの許可が必要です</translation>
    </message>
    <message>
        <source>Open at Login</source>
        <translation>ログイン時に開く</translation>
    </message>
    <message>
        <source>Open at Login (Pending Approval)</source>
        <translation>ログイン時に開く（承認待ち）</translation>
    </message>
    <message>
        <source>Open at Login (Unavailable)</source>
        <translation>ログイン時に開く（利用不可）</translation>
    </message>
    <message>
        <source>Open Login Items Settings…</source>
        <translation>ログイン項目の設定を開く…</translation>
    </message>
    <message>
        <source>Corvelle (%1 to show/hide)</source>
        <translation>Corvelle（%1 で表示/非表示）</translation>
    </message>
    <message>
        <source>Corvelle</source>
        <translation>Corvelle</translation>
    </message>
    <message>
        <source>Corvelle wake delay</source>
        <translation>Corvelle の表示までの遅延</translation>
    </message>
    <message>
        <source>Taskbar Size</source>
        <translation>タスクバーのサイズ</translation>
    </message>
    <message>
        <source>Single/Multi-Display Mode</source>
        <translation>シングル/マルチディスプレイモード</translation>
    </message>
    <message>
        <source>Show Shelf</source>
        <translation>棚を表示</translation>
    </message>
    <message>
        <source>Show Trash</source>
        <translation>ゴミ箱を表示</translation>
    </message>
    <message>
        <source>Show app name on hover</source>
        <translation>ポインタを重ねたときにアプリ名を表示</translation>
    </message>
    <message>
        <source>Keep maximized windows above the taskbar</source>
        <translation>最大化したウインドウをタスクバーの上に保つ</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>設定…</translation>
    </message>
    <message>
        <source>Quit Corvelle</source>
        <translation>Corvelle を終了</translation>
    </message>
    <message>
        <source>Always Visible</source>
        <translation>常に表示</translation>
    </message>
    <message>
        <source>Never Wake</source>
        <translation>表示しない</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>常に</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>しない</translation>
    </message>
    <message>
        <source>Follows the pointer</source>
        <translation>ポインタに追従</translation>
    </message>
    <message>
        <source>Mirrored bars</source>
        <translation>ミラーしたバー</translation>
    </message>
    <message>
        <source>Multi-display mode</source>
        <translation>マルチディスプレイモード</translation>
    </message>
    <message>
        <source>Separate bar per display</source>
        <translation>ディスプレイごとに別のバー</translation>
    </message>
    <message>
        <source>Single-display mode</source>
        <translation>シングルディスプレイモード</translation>
    </message>
    <message>
        <source>Hover a screen&apos;s bottom edge to switch</source>
        <translation>画面の下端にポインタを置くと切り替わります</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>適用</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>小</translation>
    </message>
    <message>
        <source>Large</source>
        <translation>大</translation>
    </message>
    <message>
        <source>The Vuze (⌥⌘D to show/hide)</source>
        <translation>Vuze（⌥⌘D で表示／非表示）</translation>
    </message>
    <message>
        <source>The Vuze will restart</source>
        <translation>Vuze が再起動します</translation>
    </message>
</context>
<context>
    <name>Taskbar</name>
    <message>
        <source>Taskbar</source>
        <translation>タスクバー</translation>
    </message>
</context>
<context>
    <name>WindowList</name>
    <message>
        <source>%1 — Desktop %2</source>
        <translation>%1 — デスクトップ %2</translation>
    </message>
</context>
<context>
    <name>Popup</name>
    <message>
        <source>Trash</source>
        <translation>ゴミ箱</translation>
    </message>
    <message>
        <source>Reading Trash…</source>
        <translation>ゴミ箱を読み込み中…</translation>
    </message>
    <message>
        <source>Trash is empty</source>
        <translation>ゴミ箱は空です</translation>
    </message>
    <message>
        <source>Empty Trash…</source>
        <translation>ゴミ箱を空にする…</translation>
    </message>
    <message>
        <source>Shelf</source>
        <translation>棚</translation>
    </message>
    <message>
        <source>Drag files here to park them</source>
        <translation>ここにファイルをドラッグして置いておけます</translation>
    </message>
    <message>
        <source>Some items can’t be accessed. Check that you may read their folder.</source>
        <translation>一部の項目にアクセスできません。フォルダを読み取る権限があるか確認してください。</translation>
    </message>
    <message>
        <source>Can’t read this folder</source>
        <translation>このフォルダを読み込めません</translation>
    </message>
    <message>
        <source>Drawer</source>
        <translation>ドロワー</translation>
    </message>
    <message>
        <source>Drag apps here</source>
        <translation>ここにアプリをドラッグ</translation>
    </message>
</context>
</TS>
