<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en">
<context>
    <name>Alert</name>
    <message>
        <source>Are you sure you want to permanently erase the items in the Trash?</source>
        <translation>確定要永久清除垃圾桶中的項目嗎？</translation>
    </message>
    <message>
        <source>You can’t undo this action.</source>
        <translation>此動作無法還原。</translation>
    </message>
    <message>
        <source>Empty Trash</source>
        <translation>清空垃圾桶</translation>
    </message>
    <message>
        <source>Quit the app, then try again.</source>
        <translation>請結束該 App，然後再試一次。</translation>
    </message>
    <message>
        <source>Couldn’t Change Open at Login</source>
        <translation>無法更改「登入時打開」</translation>
    </message>
    <message>
        <source>Couldn’t update the Login Items list.</source>
        <translation>無法更新登入項目列表。</translation>
    </message>
    <message>
        <source>Open at Login isn’t available on this computer.</source>
        <translation>此電腦無法使用「登入時打開」。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>好</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Can’t open “%1”</source>
        <translation>無法打開「%1」</translation>
    </message>
</context>
<context>
    <name>FileManager</name>
    <message>
        <source>Open in %1</source>
        <translation>在「%1」中打開</translation>
    </message>
    <message>
        <source>Show in %1</source>
        <translation>在「%1」中顯示</translation>
    </message>
    <message>
        <source>1 More in %1</source>
        <translation>在「%1」中還有 1 項</translation>
    </message>
    <message>
        <source>%2 More in %1</source>
        <translation>在「%1」中還有 %2 項</translation>
    </message>
    <message>
        <source>Allow %1 automation to see what’s in the Trash</source>
        <translation>允許自動控制「%1」以查看垃圾桶內容</translation>
    </message>
    <message>
        <source>Open in %1 to see the rest</source>
        <translation>在「%1」中打開以查看其餘內容</translation>
    </message>
</context>
<context>
    <name>FinderWindowContentsError</name>
    <message>
        <source>%1 is temporarily unavailable</source>
        <translation>「%1」暫時無法使用</translation>
    </message>
    <message>
        <source>Can’t locate this %1 window</source>
        <translation>找不到此「%1」視窗</translation>
    </message>
    <message>
        <source>This %1 window isn’t supported</source>
        <translation>不支援此「%1」視窗</translation>
    </message>
    <message>
        <source>Permission to control %1 is required</source>
        <translation>需要控制「%1」的權限</translation>
    </message>
    <message>
        <source>Accessibility permission required</source>
        <translation>需要輔助使用權限</translation>
    </message>
</context>
<context>
    <name>IssueKind</name>
    <message>
        <source>An extra cell appeared</source>
        <translation>出現了多餘的格子</translation>
    </message>
    <message>
        <source>Its windows couldn&apos;t be read for a while; its cells may have lagged</source>
        <translation>暫時無法讀取其視窗；其格子可能有延遲</translation>
    </message>
    <message>
        <source>The taskbar kept showing and hiding around full screen</source>
        <translation>工作列在全螢幕前後反覆顯示和隱藏</translation>
    </message>
    <message>
        <source>A maximized window couldn&apos;t be kept clear of the taskbar, so adjusting it was paused</source>
        <translation>無法讓最大化的視窗避開工作列，因此已暫停調整</translation>
    </message>
    <message>
        <source>Fixed automatically</source>
        <translation>已自動修正</translation>
    </message>
    <message>
        <source>Recorded</source>
        <translation>已記錄</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>Add Folder…</source>
        <translation>新增檔案夾…</translation>
    </message>
    <message>
        <source>Clear Shelf</source>
        <translation>清空暫存架</translation>
    </message>
    <message>
        <source>Close Window</source>
        <translation>關閉視窗</translation>
    </message>
    <message>
        <source>Connect to Server…</source>
        <translation>連接伺服器…</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>拷貝</translation>
    </message>
    <message>
        <source>Copy Name</source>
        <translation>拷貝名稱</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>拷貝路徑</translation>
    </message>
    <message>
        <source>Display as</source>
        <translation>顯示為</translation>
    </message>
    <message>
        <source>Empty Trash…</source>
        <translation>清空垃圾桶…</translation>
    </message>
    <message>
        <source>Empty Trash</source>
        <translation>清空垃圾桶</translation>
    </message>
    <message>
        <source>Force Quit</source>
        <translation>強制結束</translation>
    </message>
    <message>
        <source>Go to Folder…</source>
        <translation>前往檔案夾…</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>隱藏</translation>
    </message>
    <message>
        <source>Hide App</source>
        <translation>隱藏 App</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>縮到最小</translation>
    </message>
    <message>
        <source>Minimized</source>
        <translation>已縮到最小</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>丟到垃圾桶</translation>
    </message>
    <message>
        <source>New Window</source>
        <translation>新增視窗</translation>
    </message>
    <message>
        <source>No Apps Available</source>
        <translation>沒有可用的 App</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打開</translation>
    </message>
    <message>
        <source>Open Shelf</source>
        <translation>打開暫存架</translation>
    </message>
    <message>
        <source>Open Trash</source>
        <translation>打開垃圾桶</translation>
    </message>
    <message>
        <source>Open With</source>
        <translation>打開方式</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>選項</translation>
    </message>
    <message>
        <source>Pin to Left Side of Taskbar</source>
        <translation>固定到工作列左側</translation>
    </message>
    <message>
        <source>Pin to Taskbar</source>
        <translation>固定到工作列</translation>
    </message>
    <message>
        <source>Preview Contents</source>
        <translation>預覽內容</translation>
    </message>
    <message>
        <source>Quit App</source>
        <translation>結束 App</translation>
    </message>
    <message>
        <source>Recent Folders</source>
        <translation>最近使用的檔案夾</translation>
    </message>
    <message>
        <source>Most Used Files</source>
        <translation>最常用的檔案</translation>
    </message>
    <message>
        <source>Remove from Shelf</source>
        <translation>從暫存架移除</translation>
    </message>
    <message>
        <source>Remove from Taskbar</source>
        <translation>從工作列移除</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>復原</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>顯示</translation>
    </message>
    <message>
        <source>Sort by</source>
        <translation>排序方式</translation>
    </message>
    <message>
        <source>View content as</source>
        <translation>內容顯示為</translation>
    </message>
    <message>
        <source>Date Added</source>
        <translation>加入日期</translation>
    </message>
    <message>
        <source>Date Created</source>
        <translation>建立日期</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>修改日期</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>種類</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名稱</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>檔案夾</translation>
    </message>
    <message>
        <source>Stack</source>
        <translation>堆疊</translation>
    </message>
    <message>
        <source>Fan</source>
        <translation>扇形</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>格狀</translation>
    </message>
    <message>
        <source>List</source>
        <translation>列表</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>自動</translation>
    </message>
    <message>
        <source>Keep in Taskbar</source>
        <translation>保留在工作列</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>No connected mouse supports reversing.</source>
        <translation>沒有已連接的滑鼠支援反轉捲動方向。</translation>
    </message>
    <message>
        <source>Can’t Use This Shortcut</source>
        <translation>無法使用此快速鍵</translation>
    </message>
    <message>
        <source>Couldn’t Register the Shortcut</source>
        <translation>無法註冊快速鍵</translation>
    </message>
    <message>
        <source>%1 is already taken by another app. The previous shortcut stays active.</source>
        <translation>%1 已被其他 App 使用。先前的快速鍵仍然有效。</translation>
    </message>
    <message>
        <source>Use at least one of Ctrl, Alt or Super.</source>
        <translation>請至少使用 Ctrl、Alt 或 Super 其中之一。</translation>
    </message>
    <message>
        <source>Alt alone or Alt+Shift belongs to the applications’ menus.</source>
        <translation>單獨的 Alt 或 Alt+Shift 由應用程式選單使用。</translation>
    </message>
    <message>
        <source>This combination belongs to the desktop (Ctrl+Alt+D shows the desktop; Super+Alt is kept for the desktop’s own keys).</source>
        <translation>此組合鍵由桌面使用（Ctrl+Alt+D 顯示桌面；Super+Alt 保留給桌面本身的快速鍵）。</translation>
    </message>
    <message>
        <source>Escape, Backspace and Delete can’t be the key.</source>
        <translation>Esc、退格鍵和 Delete 不能作為按鍵。</translation>
    </message>
    <message>
        <source>This key can’t be used as the shortcut key.</source>
        <translation>此按鍵不能用作快速鍵。</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>稍後</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>好</translation>
    </message>
    <message>
        <source>Predict full-screen transitions to prevent taskbar flicker</source>
        <translation>預測全螢幕切換以防止工作列閃爍</translation>
    </message>
    <message>
        <source>To keep the taskbar from flashing when a window goes full screen, Corvelle hides it as soon as you ask for full screen. It therefore watches the key presses of the whole session and recognizes only the full-screen keys (F11 and Super+Ctrl+F) and the keys that switch desktops (Super+Left/Right arrow). What you type is never recorded, logged, or sent anywhere. Turning this off stops the watching completely.</source>
        <translation>為避免視窗進入全螢幕時工作列閃爍，Corvelle 會在你要求全螢幕時立即將其隱藏。因此它會觀察整個工作階段的按鍵，且只辨識全螢幕按鍵（F11 和 Super+Ctrl+F）以及切換桌面的按鍵（Super+左／右方向鍵）。你輸入的內容絕不會被記錄、寫入日誌或傳送到任何地方。關閉此項即完全停止觀察。</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>語言</translation>
    </message>
    <message>
        <source>The language change takes effect after Corvelle restarts.</source>
        <translation>語言更改將在 Corvelle 重新啟動後生效。</translation>
    </message>
    <message>
        <source>Restart Corvelle</source>
        <translation>重新啟動 Corvelle</translation>
    </message>
    <message>
        <source>No Update Service</source>
        <translation>沒有更新服務</translation>
    </message>
    <message>
        <source>Corvelle is updated with the rest of your system, by its package manager.</source>
        <translation>Corvelle 會由系統的套件管理程式隨系統其他部分一起更新。</translation>
    </message>
    <message>
        <source>%1 in the last two weeks</source>
        <translation>過去兩週 %1 次</translation>
    </message>
    <message>
        <source>%1 more — Copy Report includes all of them.</source>
        <translation>還有 %1 項——「拷貝報告」會包含全部內容。</translation>
    </message>
    <message>
        <source>Couldn’t collect diagnostics. Try collecting again.</source>
        <translation>無法收集診斷資訊。請重新收集。</translation>
    </message>
    <message>
        <source>Collecting…</source>
        <translation>正在收集…</translation>
    </message>
    <message>
        <source>Collected at %1</source>
        <translation>收集於 %1</translation>
    </message>
    <message>
        <source>%1 times</source>
        <translation>%1 次</translation>
    </message>
    <message>
        <source>Remove Attachment</source>
        <translation>移除附件</translation>
    </message>
    <message>
        <source>Ran into a problem or have an idea? Write to us here.</source>
        <translation>遇到問題或有想法？請在這裡告訴我們。</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>類型</translation>
    </message>
    <message>
        <source>Add Screenshot or Recording…</source>
        <translation>加入截圖或錄影…</translation>
    </message>
    <message>
        <source>Attach Diagnostics</source>
        <translation>附加診斷資訊</translation>
    </message>
    <message>
        <source>Include Window Titles</source>
        <translation>包含視窗標題</translation>
    </message>
    <message>
        <source>Collect Again</source>
        <translation>重新收集</translation>
    </message>
    <message>
        <source>Email or WeChat ID (optional)</source>
        <translation>電子郵件或微信 ID（選填）</translation>
    </message>
    <message>
        <source>Only your message, the contact you enter, the app version, your system’s version, the interface language, the attachments you add (kept for at most 90 days) and diagnostics you choose to attach (app list and window state) are sent.</source>
        <translation>僅傳送你的訊息、你填寫的聯絡方式、App 版本、系統版本、介面語言、你加入的附件（最多保留 90 天）以及你選擇附加的診斷資訊（App 列表和視窗狀態）。</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>檢查更新項目…</translation>
    </message>
    <message>
        <source>Check for updates automatically</source>
        <translation>自動檢查更新項目</translation>
    </message>
    <message>
        <source>Download and install updates automatically</source>
        <translation>自動下載並安裝更新項目</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>外觀</translation>
    </message>
    <message>
        <source>Mark the active window with a bar</source>
        <translation>以橫條標示作用中視窗</translation>
    </message>
    <message>
        <source>Reset to Default</source>
        <translation>回復預設值</translation>
    </message>
    <message>
        <source>Show/hide taskbar shortcut</source>
        <translation>顯示／隱藏工作列快速鍵</translation>
    </message>
    <message>
        <source>Reverse mouse scroll direction</source>
        <translation>反轉滑鼠捲動方向</translation>
    </message>
    <message>
        <source>Show Setup Guide Again</source>
        <translation>再次顯示設定指南</translation>
    </message>
    <message>
        <source>Diagnostic Report</source>
        <translation>診斷報告</translation>
    </message>
    <message>
        <source>The windows, permissions and settings Corvelle currently sees. Your home directory is shown as ~.</source>
        <translation>Corvelle 目前看到的視窗、權限和設定。你的個人目錄顯示為 ~。</translation>
    </message>
    <message>
        <source>Event Log</source>
        <translation>事件日誌</translation>
    </message>
    <message>
        <source>Corvelle hasn&apos;t noticed anything unusual in the last two weeks.</source>
        <translation>過去兩週 Corvelle 沒有發現任何異常。</translation>
    </message>
    <message>
        <source>Only problems Corvelle can notice by itself are listed here.</source>
        <translation>這裡只列出 Corvelle 能自行發現的問題。</translation>
    </message>
    <message>
        <source>Problems Corvelle doesn&apos;t notice itself, such as an extra cell, won&apos;t appear here. If you see one, click Copy Report while it&apos;s still on screen.</source>
        <translation>Corvelle 自己無法發現的問題（例如多出的格子）不會出現在這裡。如果你看到了，請趁它還在螢幕上時按一下「拷貝報告」。</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>已拷貝</translation>
    </message>
    <message>
        <source>Copy Report</source>
        <translation>拷貝報告</translation>
    </message>
    <message>
        <source>Choose screenshots or screen recordings to send with your feedback.</source>
        <translation>選擇要隨意見回饋一起傳送的截圖或螢幕錄影。</translation>
    </message>
    <message>
        <source>Attach</source>
        <translation>附加</translation>
    </message>
    <message>
        <source>Press new shortcut…</source>
        <translation>按下新的快速鍵…</translation>
    </message>
    <message>
        <source>Collecting diagnostics…</source>
        <translation>正在收集診斷資訊…</translation>
    </message>
    <message>
        <source>General</source>
        <translation>一般</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>進階</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>意見回饋</translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation>診斷</translation>
    </message>
    <message>
        <source>About</source>
        <translation>關於</translation>
    </message>
    <message>
        <source>Version %1 (%2)</source>
        <translation>版本 %1（%2）</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>版本 %1</translation>
    </message>
    <message>
        <source>Version (%1)</source>
        <translation>版本（%1）</translation>
    </message>
    <message>
        <source>Not Installed</source>
        <translation>未安裝</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>淺色</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>深色</translation>
    </message>
    <message>
        <source>System</source>
        <translation>跟隨系統</translation>
    </message>
    <message>
        <source>Bug Report</source>
        <translation>錯誤回報</translation>
    </message>
    <message>
        <source>Feature Suggestion</source>
        <translation>功能建議</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>其他</translation>
    </message>
    <message>
        <source>What went wrong? What did you do when it happened? Paste any details that might help.</source>
        <translation>發生了什麼問題？發生時你在做什麼？請貼上任何可能有幫助的細節。</translation>
    </message>
    <message>
        <source>What should Corvelle add or improve? Tell us how you'd use it.</source>
        <translation>Corvelle 應該增加或改進什麼？告訴我們你會怎麼用。</translation>
    </message>
    <message>
        <source>Anything you want to say — write it here.</source>
        <translation>想說什麼都可以——寫在這裡。</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>傳送</translation>
    </message>
    <message>
        <source>Sending…</source>
        <translation>正在傳送…</translation>
    </message>
    <message>
        <source>Feedback Sent</source>
        <translation>意見回饋已傳送</translation>
    </message>
    <message>
        <source>Thanks — we read every message.</source>
        <translation>謝謝——我們會閱讀每一則訊息。</translation>
    </message>
    <message>
        <source>Can’t Send Right Now</source>
        <translation>暫時無法傳送</translation>
    </message>
    <message>
        <source>Check your network connection and try again, or email</source>
        <translation>請檢查網路連線後再試一次，或寄電子郵件至</translation>
    </message>
    <message>
        <source>Sending Too Often</source>
        <translation>傳送過於頻繁</translation>
    </message>
    <message>
        <source>You’ve sent too many messages in a short time. Try again in a little while — your message and attachments are still here.</source>
        <translation>你在短時間內傳送的訊息過多。請稍後再試——你的訊息和附件仍保留在這裡。</translation>
    </message>
    <message>
        <source>Attachment Limit Reached for Today</source>
        <translation>已達今日附件上限</translation>
    </message>
    <message>
        <source>Today’s attachment allowance is used up. Remove the attachments to send just the text, try again tomorrow, or email</source>
        <translation>今日的附件額度已用完。請移除附件僅傳送文字、明天再試，或寄電子郵件至</translation>
    </message>
    <message>
        <source>The Server Didn’t Accept It</source>
        <translation>伺服器未接受</translation>
    </message>
    <message>
        <source>Your message or attachments were not accepted. Try shortening the message or using a different file, or email</source>
        <translation>你的訊息或附件未被接受。請嘗試縮短訊息或換一個檔案，或寄電子郵件至</translation>
    </message>
    <message>
        <source>Feedback Is Unavailable</source>
        <translation>意見回饋暫時無法使用</translation>
    </message>
    <message>
        <source>The feedback service is temporarily unavailable. Try again later, or email</source>
        <translation>意見回饋服務暫時無法使用。請稍後再試，或寄電子郵件至</translation>
    </message>
    <message>
        <source>An Attachment Can’t Be Read</source>
        <translation>無法讀取某個附件</translation>
    </message>
    <message>
        <source>It may have been moved or deleted. Remove it and add it again.</source>
        <translation>它可能已被移動或刪除。請移除後重新加入。</translation>
    </message>
    <message>
        <source>Message Is Empty</source>
        <translation>訊息是空的</translation>
    </message>
    <message>
        <source>Write something first.</source>
        <translation>請先寫點內容。</translation>
    </message>
    <message>
        <source>Message Is Too Long</source>
        <translation>訊息過長</translation>
    </message>
    <message>
        <source>Keep it under 2000 characters.</source>
        <translation>請控制在 2000 個字元以內。</translation>
    </message>
    <message>
        <source>Contact Is Too Long</source>
        <translation>聯絡方式過長</translation>
    </message>
    <message>
        <source>Keep it under 120 characters.</source>
        <translation>請控制在 120 個字元以內。</translation>
    </message>
    <message>
        <source>Image Is Too Large</source>
        <translation>圖片過大</translation>
    </message>
    <message>
        <source>Each image must be 10 MB or smaller.</source>
        <translation>每張圖片不得超過 10 MB。</translation>
    </message>
    <message>
        <source>Video Is Too Large</source>
        <translation>影片過大</translation>
    </message>
    <message>
        <source>Each video must be 30 MB or smaller.</source>
        <translation>每部影片不得超過 30 MB。</translation>
    </message>
    <message>
        <source>Too Many Attachments</source>
        <translation>附件過多</translation>
    </message>
    <message>
        <source>You can attach up to 3 files. Remove one first.</source>
        <translation>最多可附加 3 個檔案。請先移除一個。</translation>
    </message>
    <message>
        <source>File Type Not Supported</source>
        <translation>不支援此檔案類型</translation>
    </message>
    <message>
        <source>Attach a screenshot (PNG, JPEG, GIF, HEIC) or a screen recording (MOV, MP4).</source>
        <translation>請附加截圖（PNG、JPEG、GIF、HEIC）或螢幕錄影（MOV、MP4）。</translation>
    </message>
    <message>
        <source>Attachments Are Too Large</source>
        <translation>附件過大</translation>
    </message>
    <message>
        <source>All attachments together must be 40 MB or smaller.</source>
        <translation>所有附件總計不得超過 40 MB。</translation>
    </message>
    <message>
        <source>Can’t Read That File</source>
        <translation>無法讀取該檔案</translation>
    </message>
    <message>
        <source>The file could not be read. Try choosing it again.</source>
        <translation>無法讀取該檔案。請嘗試重新選擇。</translation>
    </message>
    <message>
        <source>Flips mouse-wheel scrolling for every application. Touchpads are not affected. Corvelle only inverts the direction values of scroll-wheel events; nothing is recorded or sent anywhere. If another tool or the desktop’s own setting also reverses the wheel, the two cancel out — keep only one.</source>
        <translation>反轉所有應用程式中的滑鼠滾輪捲動方向。觸控板不受影響。Corvelle 只會反轉滾輪事件的方向值，不會記錄或傳送任何內容。如果其他工具或桌面本身的設定也反轉了滾輪，兩者會互相抵銷——請只保留一個。</translation>
    </message>
</context>
<context>
    <name>StatusMenu</name>
    <message>
        <source>Accessibility Permission Required</source>
        <translation>需要輔助使用權限</translation>
    </message>
    <message>
        <source>Open at Login</source>
        <translation>登入時打開</translation>
    </message>
    <message>
        <source>Open at Login (Pending Approval)</source>
        <translation>登入時打開（等待核准）</translation>
    </message>
    <message>
        <source>Open at Login (Unavailable)</source>
        <translation>登入時打開（無法使用）</translation>
    </message>
    <message>
        <source>Open Login Items Settings…</source>
        <translation>打開登入項目設定…</translation>
    </message>
    <message>
        <source>Corvelle (%1 to show/hide)</source>
        <translation>Corvelle（%1 顯示／隱藏）</translation>
    </message>
    <message>
        <source>Corvelle</source>
        <translation>Corvelle</translation>
    </message>
    <message>
        <source>Corvelle wake delay</source>
        <translation>Corvelle 喚出延遲</translation>
    </message>
    <message>
        <source>Taskbar Size</source>
        <translation>工作列大小</translation>
    </message>
    <message>
        <source>Single/Multi-Display Mode</source>
        <translation>單／多顯示器模式</translation>
    </message>
    <message>
        <source>Show Shelf</source>
        <translation>顯示暫存架</translation>
    </message>
    <message>
        <source>Show Trash</source>
        <translation>顯示垃圾桶</translation>
    </message>
    <message>
        <source>Show app name on hover</source>
        <translation>停留時顯示 App 名稱</translation>
    </message>
    <message>
        <source>Keep maximized windows above the taskbar</source>
        <translation>讓最大化的視窗保持在工作列上方</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>設定…</translation>
    </message>
    <message>
        <source>Quit Corvelle</source>
        <translation>結束 Corvelle</translation>
    </message>
    <message>
        <source>Always Visible</source>
        <translation>永遠可見</translation>
    </message>
    <message>
        <source>Never Wake</source>
        <translation>永不喚出</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>永遠</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>永不</translation>
    </message>
    <message>
        <source>Follows the pointer</source>
        <translation>跟隨指標</translation>
    </message>
    <message>
        <source>Mirrored bars</source>
        <translation>鏡像工作列</translation>
    </message>
    <message>
        <source>Multi-display mode</source>
        <translation>多顯示器模式</translation>
    </message>
    <message>
        <source>Separate bar per display</source>
        <translation>每個顯示器一個工作列</translation>
    </message>
    <message>
        <source>Single-display mode</source>
        <translation>單顯示器模式</translation>
    </message>
    <message>
        <source>Hover a screen&apos;s bottom edge to switch</source>
        <translation>停留在螢幕底部邊緣即可切換</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>套用</translation>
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
        <translation>Vuze（⌥⌘D 顯示/隱藏）</translation>
    </message>
    <message>
        <source>The Vuze will restart</source>
        <translation>Vuze 將重新啟動</translation>
    </message>
</context>
<context>
    <name>Taskbar</name>
    <message>
        <source>Taskbar</source>
        <translation>工作列</translation>
    </message>
</context>
<context>
    <name>WindowList</name>
    <message>
        <source>%1 — Desktop %2</source>
        <translation>%1 — 桌面 %2</translation>
    </message>
</context>
<context>
    <name>Popup</name>
    <message>
        <source>Trash</source>
        <translation>垃圾桶</translation>
    </message>
    <message>
        <source>Reading Trash…</source>
        <translation>正在讀取垃圾桶…</translation>
    </message>
    <message>
        <source>Trash is empty</source>
        <translation>垃圾桶是空的</translation>
    </message>
    <message>
        <source>Empty Trash…</source>
        <translation>清空垃圾桶…</translation>
    </message>
    <message>
        <source>Shelf</source>
        <translation>暫存架</translation>
    </message>
    <message>
        <source>Drag files here to park them</source>
        <translation>將檔案拖到這裡暫存</translation>
    </message>
    <message>
        <source>Some items can’t be accessed. Check that you may read their folder.</source>
        <translation>某些項目無法存取。請檢查你是否有權讀取其所在資料夾。</translation>
    </message>
    <message>
        <source>Can’t read this folder</source>
        <translation>無法讀取此資料夾</translation>
    </message>
    <message>
        <source>Drawer</source>
        <translation>抽屜</translation>
    </message>
    <message>
        <source>Drag apps here</source>
        <translation>將 App 拖到這裡</translation>
    </message>
</context>
</TS>
