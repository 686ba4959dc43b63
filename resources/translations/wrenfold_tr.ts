<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="tr" sourcelanguage="en">
<context>
    <name>Alert</name>
    <message>
        <source>Are you sure you want to permanently erase the items in the Trash?</source>
        <translation>Çöp Kutusu’ndaki öğeleri kalıcı olarak silmek istediğinizden emin misiniz?</translation>
    </message>
    <message>
        <source>You can’t undo this action.</source>
        <translation>Bu işlemi geri alamazsınız.</translation>
    </message>
    <message>
        <source>Empty Trash</source>
        <translation>Çöp Kutusunu Boşalt</translation>
    </message>
    <message>
        <source>Quit the app, then try again.</source>
        <translation>Uygulamadan çıkın ve yeniden deneyin.</translation>
    </message>
    <message>
        <source>Couldn’t Change Open at Login</source>
        <translation>“Oturum Açılışında Aç” değiştirilemedi</translation>
    </message>
    <message>
        <source>Couldn’t update the Login Items list.</source>
        <translation>Giriş Öğeleri listesi güncellenemedi.</translation>
    </message>
    <message>
        <source>Open at Login isn’t available on this computer.</source>
        <translation>“Oturum Açılışında Aç” bu bilgisayarda kullanılamıyor.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Tamam</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Vazgeç</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Can’t open “%1”</source>
        <translation>“%1” açılamıyor</translation>
    </message>
</context>
<context>
    <name>FileManager</name>
    <message>
        <source>Open in %1</source>
        <translation>%1 içinde aç</translation>
    </message>
    <message>
        <source>Show in %1</source>
        <translation>%1 içinde göster</translation>
    </message>
    <message>
        <source>1 More in %1</source>
        <translation>%1 içinde 1 tane daha</translation>
    </message>
    <message>
        <source>%2 More in %1</source>
        <translation>%1 içinde %2 tane daha</translation>
    </message>
    <message>
        <source>Allow %1 automation to see what’s in the Trash</source>
        <translation>Çöp Kutusu’ndakileri görmek için %1 otomasyonuna izin verin</translation>
    </message>
    <message>
        <source>Open in %1 to see the rest</source>
        <translation>Geri kalanını görmek için %1 içinde açın</translation>
    </message>
</context>
<context>
    <name>FinderWindowContentsError</name>
    <message>
        <source>%1 is temporarily unavailable</source>
        <translation>%1 geçici olarak kullanılamıyor</translation>
    </message>
    <message>
        <source>Can’t locate this %1 window</source>
        <translation>Bu %1 penceresi bulunamıyor</translation>
    </message>
    <message>
        <source>This %1 window isn’t supported</source>
        <translation>Bu %1 penceresi desteklenmiyor</translation>
    </message>
    <message>
        <source>Permission to control %1 is required</source>
        <translation>%1 uygulamasını denetleme izni gerekli</translation>
    </message>
    <message>
        <source>Accessibility permission required</source>
        <translation>Erişilebilirlik izni gerekli</translation>
    </message>
</context>
<context>
    <name>IssueKind</name>
    <message>
        <source>An extra cell appeared</source>
        <translation>Fazladan bir hücre belirdi</translation>
    </message>
    <message>
        <source>Its windows couldn&apos;t be read for a while; its cells may have lagged</source>
        <translation>Pencereleri bir süre okunamadı; hücreleri gecikmiş olabilir</translation>
    </message>
    <message>
        <source>The taskbar kept showing and hiding around full screen</source>
        <translation>Görev çubuğu tam ekran sırasında sürekli gösterilip gizlendi</translation>
    </message>
    <message>
        <source>A maximized window couldn&apos;t be kept clear of the taskbar, so adjusting it was paused</source>
        <translation>Büyütülmüş bir pencere görev çubuğundan uzak tutulamadı, bu yüzden ayarlama duraklatıldı</translation>
    </message>
    <message>
        <source>Fixed automatically</source>
        <translation>Otomatik olarak düzeltildi</translation>
    </message>
    <message>
        <source>Recorded</source>
        <translation>Kaydedildi</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>Add Folder…</source>
        <translation>Klasör Ekle…</translation>
    </message>
    <message>
        <source>Clear Shelf</source>
        <translation>Rafı Temizle</translation>
    </message>
    <message>
        <source>Close Window</source>
        <translation>Pencereyi Kapat</translation>
    </message>
    <message>
        <source>Connect to Server…</source>
        <translation>Sunucuya Bağlan…</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopyala</translation>
    </message>
    <message>
        <source>Copy Name</source>
        <translation>Adı Kopyala</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>Yolu Kopyala</translation>
    </message>
    <message>
        <source>Display as</source>
        <translation>Görüntüleme</translation>
    </message>
    <message>
        <source>Empty Trash…</source>
        <translation>Çöp Kutusunu Boşalt…</translation>
    </message>
    <message>
        <source>Empty Trash</source>
        <translation>Çöp Kutusunu Boşalt</translation>
    </message>
    <message>
        <source>Force Quit</source>
        <translation>Zorla Çık</translation>
    </message>
    <message>
        <source>Go to Folder…</source>
        <translation>Klasöre Git…</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Gizle</translation>
    </message>
    <message>
        <source>Hide App</source>
        <translation>Uygulamayı Gizle</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Küçült</translation>
    </message>
    <message>
        <source>Minimized</source>
        <translation>Küçültüldü</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>Çöp Kutusuna Taşı</translation>
    </message>
    <message>
        <source>New Window</source>
        <translation>Yeni Pencere</translation>
    </message>
    <message>
        <source>No Apps Available</source>
        <translation>Kullanılabilir Uygulama Yok</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Aç</translation>
    </message>
    <message>
        <source>Open Shelf</source>
        <translation>Rafı Aç</translation>
    </message>
    <message>
        <source>Open Trash</source>
        <translation>Çöp Kutusunu Aç</translation>
    </message>
    <message>
        <source>Open With</source>
        <translation>Birlikte Aç</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Seçenekler</translation>
    </message>
    <message>
        <source>Pin to Left Side of Taskbar</source>
        <translation>Görev Çubuğunun Soluna Sabitle</translation>
    </message>
    <message>
        <source>Pin to Taskbar</source>
        <translation>Görev Çubuğuna Sabitle</translation>
    </message>
    <message>
        <source>Preview Contents</source>
        <translation>İçeriği Önizle</translation>
    </message>
    <message>
        <source>Quit App</source>
        <translation>Uygulamadan Çık</translation>
    </message>
    <message>
        <source>Recent Folders</source>
        <translation>Son Klasörler</translation>
    </message>
    <message>
        <source>Most Used Files</source>
        <translation>En Çok Kullanılan Dosyalar</translation>
    </message>
    <message>
        <source>Remove from Shelf</source>
        <translation>Raftan Kaldır</translation>
    </message>
    <message>
        <source>Remove from Taskbar</source>
        <translation>Görev Çubuğundan Kaldır</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Geri Yükle</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Göster</translation>
    </message>
    <message>
        <source>Sort by</source>
        <translation>Sıralama</translation>
    </message>
    <message>
        <source>View content as</source>
        <translation>İçeriği Görüntüleme</translation>
    </message>
    <message>
        <source>Date Added</source>
        <translation>Eklenme Tarihi</translation>
    </message>
    <message>
        <source>Date Created</source>
        <translation>Oluşturulma Tarihi</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>Değiştirilme Tarihi</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Tür</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Ad</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Klasör</translation>
    </message>
    <message>
        <source>Stack</source>
        <translation>Yığın</translation>
    </message>
    <message>
        <source>Fan</source>
        <translation>Yelpaze</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>Izgara</translation>
    </message>
    <message>
        <source>List</source>
        <translation>Liste</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Otomatik</translation>
    </message>
    <message>
        <source>Keep in Taskbar</source>
        <translation>Görev Çubuğunda Tut</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>No connected mouse supports reversing.</source>
        <translation>Bağlı hiçbir fare kaydırma yönünü tersine çevirmeyi desteklemiyor.</translation>
    </message>
    <message>
        <source>Can’t Use This Shortcut</source>
        <translation>Bu Kısayol Kullanılamaz</translation>
    </message>
    <message>
        <source>Couldn’t Register the Shortcut</source>
        <translation>Kısayol Kaydedilemedi</translation>
    </message>
    <message>
        <source>%1 is already taken by another app. The previous shortcut stays active.</source>
        <translation>%1 başka bir uygulama tarafından kullanılıyor. Önceki kısayol etkin kalır.</translation>
    </message>
    <message>
        <source>Use at least one of Ctrl, Alt or Super.</source>
        <translation>Ctrl, Alt veya Super tuşlarından en az birini kullanın.</translation>
    </message>
    <message>
        <source>Alt alone or Alt+Shift belongs to the applications’ menus.</source>
        <translation>Yalnızca Alt veya Alt+Shift uygulamaların menülerine aittir.</translation>
    </message>
    <message>
        <source>This combination belongs to the desktop (Ctrl+Alt+D shows the desktop; Super+Alt is kept for the desktop’s own keys).</source>
        <translation>Bu birleşim masaüstüne aittir (Ctrl+Alt+D masaüstünü gösterir; Super+Alt masaüstünün kendi tuşlarına ayrılmıştır).</translation>
    </message>
    <message>
        <source>Escape, Backspace and Delete can’t be the key.</source>
        <translation>Esc, Geri Al ve Delete tuş olamaz.</translation>
    </message>
    <message>
        <source>This key can’t be used as the shortcut key.</source>
        <translation>Bu tuş kısayol tuşu olarak kullanılamaz.</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Daha Sonra</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Tamam</translation>
    </message>
    <message>
        <source>Predict full-screen transitions to prevent taskbar flicker</source>
        <translation>Görev çubuğu titremesin diye tam ekran geçişlerini öngör</translation>
    </message>
    <message>
        <source>To keep the taskbar from flashing when a window goes full screen, Corvelle hides it as soon as you ask for full screen. It therefore watches the key presses of the whole session and recognizes only the full-screen keys (F11 and Super+Ctrl+F) and the keys that switch desktops (Super+Left/Right arrow). What you type is never recorded, logged, or sent anywhere. Turning this off stops the watching completely.</source>
        <translation>Bir pencere tam ekrana geçtiğinde görev çubuğu yanıp sönmesin diye Corvelle, tam ekran istediğiniz anda onu gizler. Bu nedenle tüm oturumun tuş basışlarını izler ve yalnızca tam ekran tuşlarını (F11 ve Super+Ctrl+F) ve masaüstü değiştiren tuşları (Super+Sol/Sağ ok) tanır. Yazdıklarınız asla kaydedilmez, günlüğe yazılmaz veya bir yere gönderilmez. Bunu kapatmak izlemeyi tamamen durdurur.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Dil</translation>
    </message>
    <message>
        <source>The language change takes effect after Corvelle restarts.</source>
        <translation>Dil değişikliği Corvelle yeniden başladıktan sonra geçerli olur.</translation>
    </message>
    <message>
        <source>Restart Corvelle</source>
        <translation>Corvelle’ı Yeniden Başlat</translation>
    </message>
    <message>
        <source>No Update Service</source>
        <translation>Güncelleme Hizmeti Yok</translation>
    </message>
    <message>
        <source>Corvelle is updated with the rest of your system, by its package manager.</source>
        <translation>Corvelle, sistemin geri kalanıyla birlikte paket yöneticisi tarafından güncellenir.</translation>
    </message>
    <message>
        <source>%1 in the last two weeks</source>
        <translation>Son iki haftada %1</translation>
    </message>
    <message>
        <source>%1 more — Copy Report includes all of them.</source>
        <translation>%1 tane daha — “Raporu Kopyala” hepsini içerir.</translation>
    </message>
    <message>
        <source>Couldn’t collect diagnostics. Try collecting again.</source>
        <translation>Tanılama bilgileri toplanamadı. Yeniden toplamayı deneyin.</translation>
    </message>
    <message>
        <source>Collecting…</source>
        <translation>Toplanıyor…</translation>
    </message>
    <message>
        <source>Collected at %1</source>
        <translation>%1 itibarıyla toplandı</translation>
    </message>
    <message>
        <source>%1 times</source>
        <translation>%1 kez</translation>
    </message>
    <message>
        <source>Remove Attachment</source>
        <translation>Eki Kaldır</translation>
    </message>
    <message>
        <source>Ran into a problem or have an idea? Write to us here.</source>
        <translation>Bir sorunla mı karşılaştınız ya da bir fikriniz mi var? Bize buradan yazın.</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tür</translation>
    </message>
    <message>
        <source>Add Screenshot or Recording…</source>
        <translation>Ekran Görüntüsü veya Kayıt Ekle…</translation>
    </message>
    <message>
        <source>Attach Diagnostics</source>
        <translation>Tanılamayı Ekle</translation>
    </message>
    <message>
        <source>Include Window Titles</source>
        <translation>Pencere Başlıklarını Dahil Et</translation>
    </message>
    <message>
        <source>Collect Again</source>
        <translation>Yeniden Topla</translation>
    </message>
    <message>
        <source>Email or WeChat ID (optional)</source>
        <translation>E-posta veya WeChat Kimliği (isteğe bağlı)</translation>
    </message>
    <message>
        <source>Only your message, the contact you enter, the app version, your system’s version, the interface language, the attachments you add (kept for at most 90 days) and diagnostics you choose to attach (app list and window state) are sent.</source>
        <translation>Yalnızca mesajınız, girdiğiniz iletişim bilgisi, uygulama sürümü, sistem sürümünüz, arayüz dili, eklediğiniz ekler (en fazla 90 gün saklanır) ve eklemeyi seçtiğiniz tanılama bilgileri (uygulama listesi ve pencere durumu) gönderilir.</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Güncellemeleri Denetle…</translation>
    </message>
    <message>
        <source>Check for updates automatically</source>
        <translation>Güncellemeleri otomatik denetle</translation>
    </message>
    <message>
        <source>Download and install updates automatically</source>
        <translation>Güncellemeleri otomatik indir ve yükle</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Görünüm</translation>
    </message>
    <message>
        <source>Mark the active window with a bar</source>
        <translation>Etkin pencereyi bir çubukla işaretle</translation>
    </message>
    <message>
        <source>Reset to Default</source>
        <translation>Varsayılana Sıfırla</translation>
    </message>
    <message>
        <source>Show/hide taskbar shortcut</source>
        <translation>Görev çubuğunu göster/gizle kısayolu</translation>
    </message>
    <message>
        <source>Reverse mouse scroll direction</source>
        <translation>Fare kaydırma yönünü ters çevir</translation>
    </message>
    <message>
        <source>Show Setup Guide Again</source>
        <translation>Kurulum Kılavuzunu Yeniden Göster</translation>
    </message>
    <message>
        <source>Diagnostic Report</source>
        <translation>Tanılama Raporu</translation>
    </message>
    <message>
        <source>The windows, permissions and settings Corvelle currently sees. Your home directory is shown as ~.</source>
        <translation>Corvelle’ın şu anda gördüğü pencereler, izinler ve ayarlar. Ana dizininiz ~ olarak gösterilir.</translation>
    </message>
    <message>
        <source>Event Log</source>
        <translation>Olay Günlüğü</translation>
    </message>
    <message>
        <source>Corvelle hasn&apos;t noticed anything unusual in the last two weeks.</source>
        <translation>Corvelle son iki haftada olağan dışı bir şey fark etmedi.</translation>
    </message>
    <message>
        <source>Only problems Corvelle can notice by itself are listed here.</source>
        <translation>Burada yalnızca Corvelle’ın kendi fark edebildiği sorunlar listelenir.</translation>
    </message>
    <message>
        <source>Problems Corvelle doesn&apos;t notice itself, such as an extra cell, won&apos;t appear here. If you see one, click Copy Report while it&apos;s still on screen.</source>
        <translation>Fazladan bir hücre gibi Corvelle’ın kendisinin fark etmediği sorunlar burada görünmez. Birini görürseniz, hâlâ ekrandayken Raporu Kopyala’yı tıklayın.</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Kopyalandı</translation>
    </message>
    <message>
        <source>Copy Report</source>
        <translation>Raporu Kopyala</translation>
    </message>
    <message>
        <source>Choose screenshots or screen recordings to send with your feedback.</source>
        <translation>Geri bildiriminizle göndermek için ekran görüntüleri veya ekran kayıtları seçin.</translation>
    </message>
    <message>
        <source>Attach</source>
        <translation>Ekle</translation>
    </message>
    <message>
        <source>Press new shortcut…</source>
        <translation>Yeni kısayola basın…</translation>
    </message>
    <message>
        <source>Collecting diagnostics…</source>
        <translation>Tanılama bilgileri toplanıyor…</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Genel</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Gelişmiş</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>Geri Bildirim</translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation>Tanılama</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Hakkında</translation>
    </message>
    <message>
        <source>Version %1 (%2)</source>
        <translation>Sürüm %1 (%2)</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Sürüm %1</translation>
    </message>
    <message>
        <source>Version (%1)</source>
        <translation>Sürüm (%1)</translation>
    </message>
    <message>
        <source>Not Installed</source>
        <translation>Yüklü Değil</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Açık</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Koyu</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Sistem</translation>
    </message>
    <message>
        <source>Bug Report</source>
        <translation>Hata Bildirimi</translation>
    </message>
    <message>
        <source>Feature Suggestion</source>
        <translation>Özellik Önerisi</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Diğer</translation>
    </message>
    <message>
        <source>What went wrong? What did you do when it happened? Paste any details that might help.</source>
        <translation>Ne ters gitti? Olduğunda ne yapıyordunuz? Yardımcı olabilecek ayrıntıları yapıştırın.</translation>
    </message>
    <message>
        <source>What should Corvelle add or improve? Tell us how you'd use it.</source>
        <translation>Corvelle neyi eklemeli veya iyileştirmeli? Nasıl kullanacağınızı anlatın.</translation>
    </message>
    <message>
        <source>Anything you want to say — write it here.</source>
        <translation>Söylemek istediğiniz her şeyi buraya yazın.</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Gönder</translation>
    </message>
    <message>
        <source>Sending…</source>
        <translation>Gönderiliyor…</translation>
    </message>
    <message>
        <source>Feedback Sent</source>
        <translation>Geri Bildirim Gönderildi</translation>
    </message>
    <message>
        <source>Thanks — we read every message.</source>
        <translation>Teşekkürler — her mesajı okuyoruz.</translation>
    </message>
    <message>
        <source>Can’t Send Right Now</source>
        <translation>Şu Anda Gönderilemiyor</translation>
    </message>
    <message>
        <source>Check your network connection and try again, or email</source>
        <translation>Ağ bağlantınızı denetleyip yeniden deneyin ya da e-posta gönderin:</translation>
    </message>
    <message>
        <source>Sending Too Often</source>
        <translation>Çok Sık Gönderiliyor</translation>
    </message>
    <message>
        <source>You’ve sent too many messages in a short time. Try again in a little while — your message and attachments are still here.</source>
        <translation>Kısa sürede çok fazla mesaj gönderdiniz. Biraz sonra yeniden deneyin — mesajınız ve ekleriniz burada duruyor.</translation>
    </message>
    <message>
        <source>Attachment Limit Reached for Today</source>
        <translation>Bugünkü Ek Sınırına Ulaşıldı</translation>
    </message>
    <message>
        <source>Today’s attachment allowance is used up. Remove the attachments to send just the text, try again tomorrow, or email</source>
        <translation>Bugünkü ek hakkınız doldu. Yalnızca metni göndermek için ekleri kaldırın, yarın yeniden deneyin ya da e-posta gönderin:</translation>
    </message>
    <message>
        <source>The Server Didn’t Accept It</source>
        <translation>Sunucu Kabul Etmedi</translation>
    </message>
    <message>
        <source>Your message or attachments were not accepted. Try shortening the message or using a different file, or email</source>
        <translation>Mesajınız veya ekleriniz kabul edilmedi. Mesajı kısaltmayı ya da başka bir dosya kullanmayı deneyin veya e-posta gönderin:</translation>
    </message>
    <message>
        <source>Feedback Is Unavailable</source>
        <translation>Geri Bildirim Kullanılamıyor</translation>
    </message>
    <message>
        <source>The feedback service is temporarily unavailable. Try again later, or email</source>
        <translation>Geri bildirim hizmeti geçici olarak kullanılamıyor. Daha sonra yeniden deneyin ya da e-posta gönderin:</translation>
    </message>
    <message>
        <source>An Attachment Can’t Be Read</source>
        <translation>Bir Ek Okunamıyor</translation>
    </message>
    <message>
        <source>It may have been moved or deleted. Remove it and add it again.</source>
        <translation>Taşınmış veya silinmiş olabilir. Kaldırıp yeniden ekleyin.</translation>
    </message>
    <message>
        <source>Message Is Empty</source>
        <translation>Mesaj Boş</translation>
    </message>
    <message>
        <source>Write something first.</source>
        <translation>Önce bir şey yazın.</translation>
    </message>
    <message>
        <source>Message Is Too Long</source>
        <translation>Mesaj Çok Uzun</translation>
    </message>
    <message>
        <source>Keep it under 2000 characters.</source>
        <translation>2000 karakterin altında tutun.</translation>
    </message>
    <message>
        <source>Contact Is Too Long</source>
        <translation>İletişim Bilgisi Çok Uzun</translation>
    </message>
    <message>
        <source>Keep it under 120 characters.</source>
        <translation>120 karakterin altında tutun.</translation>
    </message>
    <message>
        <source>Image Is Too Large</source>
        <translation>Görüntü Çok Büyük</translation>
    </message>
    <message>
        <source>Each image must be 10 MB or smaller.</source>
        <translation>Her görüntü en fazla 10 MB olmalıdır.</translation>
    </message>
    <message>
        <source>Video Is Too Large</source>
        <translation>Video Çok Büyük</translation>
    </message>
    <message>
        <source>Each video must be 30 MB or smaller.</source>
        <translation>Her video en fazla 30 MB olmalıdır.</translation>
    </message>
    <message>
        <source>Too Many Attachments</source>
        <translation>Çok Fazla Ek</translation>
    </message>
    <message>
        <source>You can attach up to 3 files. Remove one first.</source>
        <translation>En fazla 3 dosya ekleyebilirsiniz. Önce birini kaldırın.</translation>
    </message>
    <message>
        <source>File Type Not Supported</source>
        <translation>Dosya Türü Desteklenmiyor</translation>
    </message>
    <message>
        <source>Attach a screenshot (PNG, JPEG, GIF, HEIC) or a screen recording (MOV, MP4).</source>
        <translation>Bir ekran görüntüsü (PNG, JPEG, GIF, HEIC) veya ekran kaydı (MOV, MP4) ekleyin.</translation>
    </message>
    <message>
        <source>Attachments Are Too Large</source>
        <translation>Ekler Çok Büyük</translation>
    </message>
    <message>
        <source>All attachments together must be 40 MB or smaller.</source>
        <translation>Tüm ekler birlikte en fazla 40 MB olmalıdır.</translation>
    </message>
    <message>
        <source>Can’t Read That File</source>
        <translation>Bu Dosya Okunamıyor</translation>
    </message>
    <message>
        <source>The file could not be read. Try choosing it again.</source>
        <translation>Dosya okunamadı. Yeniden seçmeyi deneyin.</translation>
    </message>
    <message>
        <source>Flips mouse-wheel scrolling for every application. Touchpads are not affected. Corvelle only inverts the direction values of scroll-wheel events; nothing is recorded or sent anywhere. If another tool or the desktop’s own setting also reverses the wheel, the two cancel out — keep only one.</source>
        <translation>Tüm uygulamalarda fare tekerleğiyle kaydırma yönünü tersine çevirir. Dokunmatik yüzeyler etkilenmez. Corvelle yalnızca kaydırma tekerleği olaylarının yön değerlerini tersine çevirir; hiçbir şey kaydedilmez veya gönderilmez. Başka bir araç ya da masaüstünün kendi ayarı da tekerleği tersine çeviriyorsa ikisi birbirini götürür — yalnızca birini kullanın.</translation>
    </message>
</context>
<context>
    <name>StatusMenu</name>
    <message>
        <source>Accessibility Permission Required</source>
        <translation>Erişilebilirlik İzni Gerekli</translation>
    </message>
    <message>
        <source>Open at Login</source>
        <translation>Oturum Açılışında Aç</translation>
    </message>
    <message>
        <source>Open at Login (Pending Approval)</source>
        <translation>Oturum Açılışında Aç (Onay Bekleniyor)</translation>
    </message>
    <message>
        <source>Open at Login (Unavailable)</source>
        <translation>Oturum Açılışında Aç (Kullanılamıyor)</translation>
    </message>
    <message>
        <source>Open Login Items Settings…</source>
        <translation>Giriş Öğeleri Ayarlarını Aç…</translation>
    </message>
    <message>
        <source>Corvelle (%1 to show/hide)</source>
        <translation>Corvelle (göstermek/gizlemek için %1)</translation>
    </message>
    <message>
        <source>Corvelle</source>
        <translation>Corvelle</translation>
    </message>
    <message>
        <source>Corvelle wake delay</source>
        <translation>Corvelle görünme gecikmesi</translation>
    </message>
    <message>
        <source>Taskbar Size</source>
        <translation>Görev Çubuğu Boyutu</translation>
    </message>
    <message>
        <source>Single/Multi-Display Mode</source>
        <translation>Tek/Çoklu Ekran Modu</translation>
    </message>
    <message>
        <source>Show Shelf</source>
        <translation>Rafı Göster</translation>
    </message>
    <message>
        <source>Show Trash</source>
        <translation>Çöp Kutusunu Göster</translation>
    </message>
    <message>
        <source>Show app name on hover</source>
        <translation>Üzerine gelince uygulama adını göster</translation>
    </message>
    <message>
        <source>Keep maximized windows above the taskbar</source>
        <translation>Büyütülmüş pencereleri görev çubuğunun üstünde tut</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Ayarlar…</translation>
    </message>
    <message>
        <source>Quit Corvelle</source>
        <translation>Corvelle’dan Çık</translation>
    </message>
    <message>
        <source>Always Visible</source>
        <translation>Her Zaman Görünür</translation>
    </message>
    <message>
        <source>Never Wake</source>
        <translation>Asla Gösterme</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>Her Zaman</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Asla</translation>
    </message>
    <message>
        <source>Follows the pointer</source>
        <translation>İmleci izler</translation>
    </message>
    <message>
        <source>Mirrored bars</source>
        <translation>Yansıtılmış çubuklar</translation>
    </message>
    <message>
        <source>Multi-display mode</source>
        <translation>Çoklu ekran modu</translation>
    </message>
    <message>
        <source>Separate bar per display</source>
        <translation>Her ekrana ayrı çubuk</translation>
    </message>
    <message>
        <source>Single-display mode</source>
        <translation>Tek ekran modu</translation>
    </message>
    <message>
        <source>Hover a screen&apos;s bottom edge to switch</source>
        <translation>Değiştirmek için ekranın alt kenarına gelin</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Uygula</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Küçük</translation>
    </message>
    <message>
        <source>Large</source>
        <translation>Büyük</translation>
    </message>
    <message>
        <source>The Vuze (⌥⌘D to show/hide)</source>
        <translation>Vuze (göstermek/gizlemek için ⌥⌘D)</translation>
    </message>
    <message>
        <source>The Vuze will restart</source>
        <translation>Vuze yeniden başlatılacak</translation>
    </message>
</context>
<context>
    <name>Taskbar</name>
    <message>
        <source>Taskbar</source>
        <translation>Görev Çubuğu</translation>
    </message>
</context>
<context>
    <name>WindowList</name>
    <message>
        <source>%1 — Desktop %2</source>
        <translation>%1 — Masaüstü %2</translation>
    </message>
</context>
<context>
    <name>Popup</name>
    <message>
        <source>Trash</source>
        <translation>Çöp Kutusu</translation>
    </message>
    <message>
        <source>Reading Trash…</source>
        <translation>Çöp Kutusu okunuyor…</translation>
    </message>
    <message>
        <source>Trash is empty</source>
        <translation>Çöp Kutusu boş</translation>
    </message>
    <message>
        <source>Empty Trash…</source>
        <translation>Çöp Kutusunu Boşalt…</translation>
    </message>
    <message>
        <source>Shelf</source>
        <translation>Raf</translation>
    </message>
    <message>
        <source>Drag files here to park them</source>
        <translation>Dosyaları bekletmek için buraya sürükleyin</translation>
    </message>
    <message>
        <source>Some items can’t be accessed. Check that you may read their folder.</source>
        <translation>Bazı öğelere erişilemiyor. Klasörlerini okuma izniniz olduğunu denetleyin.</translation>
    </message>
    <message>
        <source>Can’t read this folder</source>
        <translation>Bu klasör okunamıyor</translation>
    </message>
    <message>
        <source>Drawer</source>
        <translation>Çekmece</translation>
    </message>
    <message>
        <source>Drag apps here</source>
        <translation>Uygulamaları buraya sürükleyin</translation>
    </message>
</context>
</TS>
