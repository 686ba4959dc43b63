<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hi" sourcelanguage="en">
<context>
    <name>Alert</name>
    <message>
        <source>Are you sure you want to permanently erase the items in the Trash?</source>
        <translation>क्या आप वाकई ट्रैश के आइटम हमेशा के लिए मिटाना चाहते हैं?</translation>
    </message>
    <message>
        <source>You can’t undo this action.</source>
        <translation>आप यह कार्य पूर्ववत नहीं कर सकते।</translation>
    </message>
    <message>
        <source>Empty Trash</source>
        <translation>ट्रैश खाली करें</translation>
    </message>
    <message>
        <source>Quit the app, then try again.</source>
        <translation>ऐप बंद करें, फिर दोबारा कोशिश करें।</translation>
    </message>
    <message>
        <source>Couldn’t Change Open at Login</source>
        <translation>‘लॉगिन पर खोलें’ बदला नहीं जा सका</translation>
    </message>
    <message>
        <source>Couldn’t update the Login Items list.</source>
        <translation>लॉगिन आइटम सूची अपडेट नहीं हो सकी।</translation>
    </message>
    <message>
        <source>Open at Login isn’t available on this computer.</source>
        <translation>इस कंप्यूटर पर ‘लॉगिन पर खोलें’ उपलब्ध नहीं है।</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ठीक है</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>रद्द करें</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Can’t open “%1”</source>
        <translation>“%1” नहीं खोला जा सकता</translation>
    </message>
</context>
<context>
    <name>FileManager</name>
    <message>
        <source>Open in %1</source>
        <translation>%1 में खोलें</translation>
    </message>
    <message>
        <source>Show in %1</source>
        <translation>%1 में दिखाएँ</translation>
    </message>
    <message>
        <source>1 More in %1</source>
        <translation>%1 में 1 और</translation>
    </message>
    <message>
        <source>%2 More in %1</source>
        <translation>%1 में %2 और</translation>
    </message>
    <message>
        <source>Allow %1 automation to see what’s in the Trash</source>
        <translation>ट्रैश में क्या है देखने के लिए %1 ऑटोमेशन की अनुमति दें</translation>
    </message>
    <message>
        <source>Open in %1 to see the rest</source>
        <translation>बाकी देखने के लिए %1 में खोलें</translation>
    </message>
</context>
<context>
    <name>FinderWindowContentsError</name>
    <message>
        <source>%1 is temporarily unavailable</source>
        <translation>%1 अस्थायी रूप से उपलब्ध नहीं है</translation>
    </message>
    <message>
        <source>Can’t locate this %1 window</source>
        <translation>यह %1 विंडो नहीं मिल रही</translation>
    </message>
    <message>
        <source>This %1 window isn’t supported</source>
        <translation>यह %1 विंडो समर्थित नहीं है</translation>
    </message>
    <message>
        <source>Permission to control %1 is required</source>
        <translation>%1 को नियंत्रित करने की अनुमति आवश्यक है</translation>
    </message>
    <message>
        <source>Accessibility permission required</source>
        <translation>सुलभता अनुमति आवश्यक</translation>
    </message>
</context>
<context>
    <name>IssueKind</name>
    <message>
        <source>An extra cell appeared</source>
        <translation>एक अतिरिक्त सेल दिखाई दिया</translation>
    </message>
    <message>
        <source>Its windows couldn&apos;t be read for a while; its cells may have lagged</source>
        <translation>कुछ समय तक इसकी विंडो पढ़ी नहीं जा सकीं; इसके सेल पीछे रह गए होंगे</translation>
    </message>
    <message>
        <source>The taskbar kept showing and hiding around full screen</source>
        <translation>फ़ुल स्क्रीन के आसपास टास्कबार बार-बार दिखता और छिपता रहा</translation>
    </message>
    <message>
        <source>A maximized window couldn&apos;t be kept clear of the taskbar, so adjusting it was paused</source>
        <translation>एक अधिकतम विंडो को टास्कबार से दूर नहीं रखा जा सका, इसलिए उसे समायोजित करना रोका गया</translation>
    </message>
    <message>
        <source>Fixed automatically</source>
        <translation>अपने आप ठीक किया गया</translation>
    </message>
    <message>
        <source>Recorded</source>
        <translation>दर्ज किया गया</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>Add Folder…</source>
        <translation>फ़ोल्डर जोड़ें…</translation>
    </message>
    <message>
        <source>Clear Shelf</source>
        <translation>शेल्फ़ खाली करें</translation>
    </message>
    <message>
        <source>Close Window</source>
        <translation>विंडो बंद करें</translation>
    </message>
    <message>
        <source>Connect to Server…</source>
        <translation>सर्वर से कनेक्ट करें…</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>कॉपी करें</translation>
    </message>
    <message>
        <source>Copy Name</source>
        <translation>नाम कॉपी करें</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>पथ कॉपी करें</translation>
    </message>
    <message>
        <source>Display as</source>
        <translation>इस रूप में दिखाएँ</translation>
    </message>
    <message>
        <source>Empty Trash…</source>
        <translation>ट्रैश खाली करें…</translation>
    </message>
    <message>
        <source>Empty Trash</source>
        <translation>ट्रैश खाली करें</translation>
    </message>
    <message>
        <source>Force Quit</source>
        <translation>ज़बरदस्ती बंद करें</translation>
    </message>
    <message>
        <source>Go to Folder…</source>
        <translation>फ़ोल्डर पर जाएँ…</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>छिपाएँ</translation>
    </message>
    <message>
        <source>Hide App</source>
        <translation>ऐप छिपाएँ</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>छोटा करें</translation>
    </message>
    <message>
        <source>Minimized</source>
        <translation>छोटा किया गया</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>ट्रैश में ले जाएँ</translation>
    </message>
    <message>
        <source>New Window</source>
        <translation>नई विंडो</translation>
    </message>
    <message>
        <source>No Apps Available</source>
        <translation>कोई ऐप उपलब्ध नहीं</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>खोलें</translation>
    </message>
    <message>
        <source>Open Shelf</source>
        <translation>शेल्फ़ खोलें</translation>
    </message>
    <message>
        <source>Open Trash</source>
        <translation>ट्रैश खोलें</translation>
    </message>
    <message>
        <source>Open With</source>
        <translation>इसके साथ खोलें</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>विकल्प</translation>
    </message>
    <message>
        <source>Pin to Left Side of Taskbar</source>
        <translation>टास्कबार के बाईं ओर पिन करें</translation>
    </message>
    <message>
        <source>Pin to Taskbar</source>
        <translation>टास्कबार पर पिन करें</translation>
    </message>
    <message>
        <source>Preview Contents</source>
        <translation>सामग्री का पूर्वावलोकन</translation>
    </message>
    <message>
        <source>Quit App</source>
        <translation>ऐप बंद करें</translation>
    </message>
    <message>
        <source>Recent Folders</source>
        <translation>हाल के फ़ोल्डर</translation>
    </message>
    <message>
        <source>Most Used Files</source>
        <translation>सबसे अधिक उपयोग की गई फ़ाइलें</translation>
    </message>
    <message>
        <source>Remove from Shelf</source>
        <translation>शेल्फ़ से हटाएँ</translation>
    </message>
    <message>
        <source>Remove from Taskbar</source>
        <translation>टास्कबार से हटाएँ</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>पुनर्स्थापित करें</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>दिखाएँ</translation>
    </message>
    <message>
        <source>Sort by</source>
        <translation>इसके अनुसार क्रमबद्ध करें</translation>
    </message>
    <message>
        <source>View content as</source>
        <translation>सामग्री इस रूप में देखें</translation>
    </message>
    <message>
        <source>Date Added</source>
        <translation>जोड़ने की तिथि</translation>
    </message>
    <message>
        <source>Date Created</source>
        <translation>बनाने की तिथि</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>बदलाव की तिथि</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>प्रकार</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>नाम</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>फ़ोल्डर</translation>
    </message>
    <message>
        <source>Stack</source>
        <translation>स्टैक</translation>
    </message>
    <message>
        <source>Fan</source>
        <translation>पंखा</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>ग्रिड</translation>
    </message>
    <message>
        <source>List</source>
        <translation>सूची</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>स्वचालित</translation>
    </message>
    <message>
        <source>Keep in Taskbar</source>
        <translation>टास्कबार में रखें</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>No connected mouse supports reversing.</source>
        <translation>कोई भी जुड़ा हुआ माउस स्क्रॉल दिशा उलटने का समर्थन नहीं करता।</translation>
    </message>
    <message>
        <source>Can’t Use This Shortcut</source>
        <translation>यह शॉर्टकट उपयोग नहीं किया जा सकता</translation>
    </message>
    <message>
        <source>Couldn’t Register the Shortcut</source>
        <translation>शॉर्टकट पंजीकृत नहीं हो सका</translation>
    </message>
    <message>
        <source>%1 is already taken by another app. The previous shortcut stays active.</source>
        <translation>%1 पहले से किसी अन्य ऐप द्वारा उपयोग में है। पिछला शॉर्टकट सक्रिय रहेगा।</translation>
    </message>
    <message>
        <source>Use at least one of Ctrl, Alt or Super.</source>
        <translation>Ctrl, Alt या Super में से कम से कम एक का उपयोग करें।</translation>
    </message>
    <message>
        <source>Alt alone or Alt+Shift belongs to the applications’ menus.</source>
        <translation>केवल Alt या Alt+Shift ऐप्लिकेशन के मेनू के लिए है।</translation>
    </message>
    <message>
        <source>This combination belongs to the desktop (Ctrl+Alt+D shows the desktop; Super+Alt is kept for the desktop’s own keys).</source>
        <translation>यह संयोजन डेस्कटॉप का है (Ctrl+Alt+D डेस्कटॉप दिखाता है; Super+Alt डेस्कटॉप की अपनी कुंजियों के लिए है)।</translation>
    </message>
    <message>
        <source>Escape, Backspace and Delete can’t be the key.</source>
        <translation>Esc, Backspace और Delete कुंजी नहीं हो सकतीं।</translation>
    </message>
    <message>
        <source>This key can’t be used as the shortcut key.</source>
        <translation>इस कुंजी का शॉर्टकट के रूप में उपयोग नहीं हो सकता।</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>बाद में</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ठीक है</translation>
    </message>
    <message>
        <source>Predict full-screen transitions to prevent taskbar flicker</source>
        <translation>टास्कबार की झिलमिलाहट रोकने के लिए फ़ुल-स्क्रीन बदलाव का अनुमान लगाएँ</translation>
    </message>
    <message>
        <source>To keep the taskbar from flashing when a window goes full screen, Corvelle hides it as soon as you ask for full screen. It therefore watches the key presses of the whole session and recognizes only the full-screen keys (F11 and Super+Ctrl+F) and the keys that switch desktops (Super+Left/Right arrow). What you type is never recorded, logged, or sent anywhere. Turning this off stops the watching completely.</source>
        <translation>जब कोई विंडो फ़ुल स्क्रीन में जाती है तब टास्कबार झिलमिलाए नहीं, इसके लिए Corvelle आपके फ़ुल स्क्रीन माँगते ही उसे छिपा देता है। इसलिए वह पूरे सत्र के कुंजी-दबाव देखता है और केवल फ़ुल-स्क्रीन कुंजियाँ (F11 और Super+Ctrl+F) तथा डेस्कटॉप बदलने वाली कुंजियाँ (Super+बायाँ/दायाँ तीर) पहचानता है। आप जो टाइप करते हैं वह कभी रिकॉर्ड, लॉग या कहीं भेजा नहीं जाता। इसे बंद करने पर निगरानी पूरी तरह रुक जाती है।</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>भाषा</translation>
    </message>
    <message>
        <source>The language change takes effect after Corvelle restarts.</source>
        <translation>भाषा का बदलाव Corvelle के फिर से शुरू होने के बाद लागू होगा।</translation>
    </message>
    <message>
        <source>Restart Corvelle</source>
        <translation>Corvelle फिर से शुरू करें</translation>
    </message>
    <message>
        <source>No Update Service</source>
        <translation>कोई अपडेट सेवा नहीं</translation>
    </message>
    <message>
        <source>Corvelle is updated with the rest of your system, by its package manager.</source>
        <translation>Corvelle आपके सिस्टम के बाकी हिस्सों के साथ उसके पैकेज मैनेजर द्वारा अपडेट होता है।</translation>
    </message>
    <message>
        <source>%1 in the last two weeks</source>
        <translation>पिछले दो सप्ताह में %1</translation>
    </message>
    <message>
        <source>%1 more — Copy Report includes all of them.</source>
        <translation>%1 और — ‘रिपोर्ट कॉपी करें’ में सभी शामिल हैं।</translation>
    </message>
    <message>
        <source>Couldn’t collect diagnostics. Try collecting again.</source>
        <translation>निदान एकत्र नहीं हो सका। फिर से एकत्र करके देखें।</translation>
    </message>
    <message>
        <source>Collecting…</source>
        <translation>एकत्र हो रहा है…</translation>
    </message>
    <message>
        <source>Collected at %1</source>
        <translation>%1 पर एकत्र किया गया</translation>
    </message>
    <message>
        <source>%1 times</source>
        <translation>%1 बार</translation>
    </message>
    <message>
        <source>Remove Attachment</source>
        <translation>अटैचमेंट हटाएँ</translation>
    </message>
    <message>
        <source>Ran into a problem or have an idea? Write to us here.</source>
        <translation>कोई समस्या आई या कोई विचार है? हमें यहाँ लिखें।</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>प्रकार</translation>
    </message>
    <message>
        <source>Add Screenshot or Recording…</source>
        <translation>स्क्रीनशॉट या रिकॉर्डिंग जोड़ें…</translation>
    </message>
    <message>
        <source>Attach Diagnostics</source>
        <translation>निदान संलग्न करें</translation>
    </message>
    <message>
        <source>Include Window Titles</source>
        <translation>विंडो शीर्षक शामिल करें</translation>
    </message>
    <message>
        <source>Collect Again</source>
        <translation>फिर से एकत्र करें</translation>
    </message>
    <message>
        <source>Email or WeChat ID (optional)</source>
        <translation>ईमेल या WeChat ID (वैकल्पिक)</translation>
    </message>
    <message>
        <source>Only your message, the contact you enter, the app version, your system’s version, the interface language, the attachments you add (kept for at most 90 days) and diagnostics you choose to attach (app list and window state) are sent.</source>
        <translation>केवल आपका संदेश, आपके द्वारा दिया गया संपर्क, ऐप संस्करण, आपके सिस्टम का संस्करण, इंटरफ़ेस भाषा, आपके जोड़े गए अटैचमेंट (अधिकतम 90 दिन रखे जाते हैं) और आपके द्वारा संलग्न निदान (ऐप सूची और विंडो स्थिति) भेजे जाते हैं।</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>अपडेट जाँचें…</translation>
    </message>
    <message>
        <source>Check for updates automatically</source>
        <translation>अपडेट अपने आप जाँचें</translation>
    </message>
    <message>
        <source>Download and install updates automatically</source>
        <translation>अपडेट अपने आप डाउनलोड और इंस्टॉल करें</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>रूप</translation>
    </message>
    <message>
        <source>Mark the active window with a bar</source>
        <translation>सक्रिय विंडो को एक बार से चिह्नित करें</translation>
    </message>
    <message>
        <source>Reset to Default</source>
        <translation>डिफ़ॉल्ट पर रीसेट करें</translation>
    </message>
    <message>
        <source>Show/hide taskbar shortcut</source>
        <translation>टास्कबार दिखाने/छिपाने का शॉर्टकट</translation>
    </message>
    <message>
        <source>Reverse mouse scroll direction</source>
        <translation>माउस स्क्रॉल दिशा उलटें</translation>
    </message>
    <message>
        <source>Show Setup Guide Again</source>
        <translation>सेटअप गाइड फिर से दिखाएँ</translation>
    </message>
    <message>
        <source>Diagnostic Report</source>
        <translation>निदान रिपोर्ट</translation>
    </message>
    <message>
        <source>The windows, permissions and settings Corvelle currently sees. Your home directory is shown as ~.</source>
        <translation>वे विंडो, अनुमतियाँ और सेटिंग्स जो Corvelle अभी देख रहा है। आपकी होम डायरेक्टरी ~ के रूप में दिखाई जाती है।</translation>
    </message>
    <message>
        <source>Event Log</source>
        <translation>इवेंट लॉग</translation>
    </message>
    <message>
        <source>Corvelle hasn&apos;t noticed anything unusual in the last two weeks.</source>
        <translation>पिछले दो सप्ताह में Corvelle ने कुछ भी असामान्य नहीं देखा।</translation>
    </message>
    <message>
        <source>Only problems Corvelle can notice by itself are listed here.</source>
        <translation>यहाँ केवल वे समस्याएँ दिखती हैं जिन्हें Corvelle खुद देख सकता है।</translation>
    </message>
    <message>
        <source>Problems Corvelle doesn&apos;t notice itself, such as an extra cell, won&apos;t appear here. If you see one, click Copy Report while it&apos;s still on screen.</source>
        <translation>जो समस्याएँ Corvelle खुद नहीं देखता, जैसे कोई अतिरिक्त सेल, वे यहाँ नहीं दिखेंगी। अगर आपको कोई दिखे, तो उसके स्क्रीन पर रहते हुए ‘रिपोर्ट कॉपी करें’ पर क्लिक करें।</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>कॉपी किया गया</translation>
    </message>
    <message>
        <source>Copy Report</source>
        <translation>रिपोर्ट कॉपी करें</translation>
    </message>
    <message>
        <source>Choose screenshots or screen recordings to send with your feedback.</source>
        <translation>अपनी प्रतिक्रिया के साथ भेजने के लिए स्क्रीनशॉट या स्क्रीन रिकॉर्डिंग चुनें।</translation>
    </message>
    <message>
        <source>Attach</source>
        <translation>संलग्न करें</translation>
    </message>
    <message>
        <source>Press new shortcut…</source>
        <translation>नया शॉर्टकट दबाएँ…</translation>
    </message>
    <message>
        <source>Collecting diagnostics…</source>
        <translation>निदान एकत्र हो रहा है…</translation>
    </message>
    <message>
        <source>General</source>
        <translation>सामान्य</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>उन्नत</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>प्रतिक्रिया</translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation>निदान</translation>
    </message>
    <message>
        <source>About</source>
        <translation>परिचय</translation>
    </message>
    <message>
        <source>Version %1 (%2)</source>
        <translation>संस्करण %1 (%2)</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>संस्करण %1</translation>
    </message>
    <message>
        <source>Version (%1)</source>
        <translation>संस्करण (%1)</translation>
    </message>
    <message>
        <source>Not Installed</source>
        <translation>इंस्टॉल नहीं है</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>हल्का</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>गहरा</translation>
    </message>
    <message>
        <source>System</source>
        <translation>सिस्टम</translation>
    </message>
    <message>
        <source>Bug Report</source>
        <translation>बग रिपोर्ट</translation>
    </message>
    <message>
        <source>Feature Suggestion</source>
        <translation>फ़ीचर सुझाव</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>अन्य</translation>
    </message>
    <message>
        <source>What went wrong? What did you do when it happened? Paste any details that might help.</source>
        <translation>क्या गड़बड़ हुआ? उस समय आप क्या कर रहे थे? मदद कर सकने वाला कोई भी विवरण चिपकाएँ।</translation>
    </message>
    <message>
        <source>What should Corvelle add or improve? Tell us how you'd use it.</source>
        <translation>Corvelle में क्या जोड़ा या सुधारा जाए? बताइए कि आप इसे कैसे इस्तेमाल करेंगे।</translation>
    </message>
    <message>
        <source>Anything you want to say — write it here.</source>
        <translation>जो भी कहना चाहें — यहाँ लिखें।</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>भेजें</translation>
    </message>
    <message>
        <source>Sending…</source>
        <translation>भेजा जा रहा है…</translation>
    </message>
    <message>
        <source>Feedback Sent</source>
        <translation>प्रतिक्रिया भेजी गई</translation>
    </message>
    <message>
        <source>Thanks — we read every message.</source>
        <translation>धन्यवाद — हम हर संदेश पढ़ते हैं।</translation>
    </message>
    <message>
        <source>Can’t Send Right Now</source>
        <translation>अभी भेजा नहीं जा सकता</translation>
    </message>
    <message>
        <source>Check your network connection and try again, or email</source>
        <translation>अपना नेटवर्क कनेक्शन जाँचें और फिर से कोशिश करें, या ईमेल करें:</translation>
    </message>
    <message>
        <source>Sending Too Often</source>
        <translation>बहुत बार भेजा जा रहा है</translation>
    </message>
    <message>
        <source>You’ve sent too many messages in a short time. Try again in a little while — your message and attachments are still here.</source>
        <translation>आपने कम समय में बहुत सारे संदेश भेजे हैं। थोड़ी देर बाद फिर कोशिश करें — आपका संदेश और अटैचमेंट यहीं हैं।</translation>
    </message>
    <message>
        <source>Attachment Limit Reached for Today</source>
        <translation>आज की अटैचमेंट सीमा पूरी हो गई</translation>
    </message>
    <message>
        <source>Today’s attachment allowance is used up. Remove the attachments to send just the text, try again tomorrow, or email</source>
        <translation>आज का अटैचमेंट कोटा खत्म हो गया है। सिर्फ़ टेक्स्ट भेजने के लिए अटैचमेंट हटाएँ, कल फिर कोशिश करें, या ईमेल करें:</translation>
    </message>
    <message>
        <source>The Server Didn’t Accept It</source>
        <translation>सर्वर ने इसे स्वीकार नहीं किया</translation>
    </message>
    <message>
        <source>Your message or attachments were not accepted. Try shortening the message or using a different file, or email</source>
        <translation>आपका संदेश या अटैचमेंट स्वीकार नहीं किए गए। संदेश छोटा करें या कोई दूसरी फ़ाइल इस्तेमाल करें, या ईमेल करें:</translation>
    </message>
    <message>
        <source>Feedback Is Unavailable</source>
        <translation>प्रतिक्रिया उपलब्ध नहीं है</translation>
    </message>
    <message>
        <source>The feedback service is temporarily unavailable. Try again later, or email</source>
        <translation>प्रतिक्रिया सेवा अस्थायी रूप से उपलब्ध नहीं है। बाद में फिर कोशिश करें, या ईमेल करें:</translation>
    </message>
    <message>
        <source>An Attachment Can’t Be Read</source>
        <translation>एक अटैचमेंट पढ़ा नहीं जा सकता</translation>
    </message>
    <message>
        <source>It may have been moved or deleted. Remove it and add it again.</source>
        <translation>हो सकता है इसे हटा दिया गया हो या कहीं और ले जाया गया हो। इसे हटाकर फिर से जोड़ें।</translation>
    </message>
    <message>
        <source>Message Is Empty</source>
        <translation>संदेश खाली है</translation>
    </message>
    <message>
        <source>Write something first.</source>
        <translation>पहले कुछ लिखें।</translation>
    </message>
    <message>
        <source>Message Is Too Long</source>
        <translation>संदेश बहुत लंबा है</translation>
    </message>
    <message>
        <source>Keep it under 2000 characters.</source>
        <translation>इसे 2000 अक्षरों से कम रखें।</translation>
    </message>
    <message>
        <source>Contact Is Too Long</source>
        <translation>संपर्क बहुत लंबा है</translation>
    </message>
    <message>
        <source>Keep it under 120 characters.</source>
        <translation>इसे 120 अक्षरों से कम रखें।</translation>
    </message>
    <message>
        <source>Image Is Too Large</source>
        <translation>छवि बहुत बड़ी है</translation>
    </message>
    <message>
        <source>Each image must be 10 MB or smaller.</source>
        <translation>हर छवि 10 MB या उससे छोटी होनी चाहिए।</translation>
    </message>
    <message>
        <source>Video Is Too Large</source>
        <translation>वीडियो बहुत बड़ा है</translation>
    </message>
    <message>
        <source>Each video must be 30 MB or smaller.</source>
        <translation>हर वीडियो 30 MB या उससे छोटा होना चाहिए।</translation>
    </message>
    <message>
        <source>Too Many Attachments</source>
        <translation>बहुत सारे अटैचमेंट</translation>
    </message>
    <message>
        <source>You can attach up to 3 files. Remove one first.</source>
        <translation>आप ज़्यादा से ज़्यादा 3 फ़ाइलें जोड़ सकते हैं। पहले एक हटाएँ।</translation>
    </message>
    <message>
        <source>File Type Not Supported</source>
        <translation>फ़ाइल प्रकार समर्थित नहीं है</translation>
    </message>
    <message>
        <source>Attach a screenshot (PNG, JPEG, GIF, HEIC) or a screen recording (MOV, MP4).</source>
        <translation>स्क्रीनशॉट (PNG, JPEG, GIF, HEIC) या स्क्रीन रिकॉर्डिंग (MOV, MP4) जोड़ें।</translation>
    </message>
    <message>
        <source>Attachments Are Too Large</source>
        <translation>अटैचमेंट बहुत बड़े हैं</translation>
    </message>
    <message>
        <source>All attachments together must be 40 MB or smaller.</source>
        <translation>सभी अटैचमेंट मिलाकर 40 MB या उससे कम होने चाहिए।</translation>
    </message>
    <message>
        <source>Can’t Read That File</source>
        <translation>वह फ़ाइल पढ़ी नहीं जा सकती</translation>
    </message>
    <message>
        <source>The file could not be read. Try choosing it again.</source>
        <translation>फ़ाइल पढ़ी नहीं जा सकी। इसे फिर से चुनकर देखें।</translation>
    </message>
    <message>
        <source>Flips mouse-wheel scrolling for every application. Touchpads are not affected. Corvelle only inverts the direction values of scroll-wheel events; nothing is recorded or sent anywhere. If another tool or the desktop’s own setting also reverses the wheel, the two cancel out — keep only one.</source>
        <translation>हर ऐप्लिकेशन में माउस-व्हील स्क्रॉलिंग की दिशा उलट देता है। टचपैड पर असर नहीं पड़ता। Corvelle सिर्फ़ स्क्रॉल-व्हील इवेंट की दिशा के मान उलटता है; कुछ भी रिकॉर्ड या कहीं भेजा नहीं जाता। अगर कोई दूसरा टूल या डेस्कटॉप की अपनी सेटिंग भी व्हील को उलटती है, तो दोनों एक-दूसरे को रद्द कर देते हैं — केवल एक रखें।</translation>
    </message>
</context>
<context>
    <name>StatusMenu</name>
    <message>
        <source>Accessibility Permission Required</source>
        <translation>सुलभता अनुमति आवश्यक</translation>
    </message>
    <message>
        <source>Open at Login</source>
        <translation>लॉगिन पर खोलें</translation>
    </message>
    <message>
        <source>Open at Login (Pending Approval)</source>
        <translation>लॉगिन पर खोलें (स्वीकृति लंबित)</translation>
    </message>
    <message>
        <source>Open at Login (Unavailable)</source>
        <translation>लॉगिन पर खोलें (अनुपलब्ध)</translation>
    </message>
    <message>
        <source>Open Login Items Settings…</source>
        <translation>लॉगिन आइटम सेटिंग्स खोलें…</translation>
    </message>
    <message>
        <source>Corvelle (%1 to show/hide)</source>
        <translation>Corvelle (दिखाने/छिपाने के लिए %1)</translation>
    </message>
    <message>
        <source>Corvelle</source>
        <translation>Corvelle</translation>
    </message>
    <message>
        <source>Corvelle wake delay</source>
        <translation>Corvelle दिखने में देरी</translation>
    </message>
    <message>
        <source>Taskbar Size</source>
        <translation>टास्कबार का आकार</translation>
    </message>
    <message>
        <source>Single/Multi-Display Mode</source>
        <translation>एकल/बहु-डिस्प्ले मोड</translation>
    </message>
    <message>
        <source>Show Shelf</source>
        <translation>शेल्फ़ दिखाएँ</translation>
    </message>
    <message>
        <source>Show Trash</source>
        <translation>ट्रैश दिखाएँ</translation>
    </message>
    <message>
        <source>Show app name on hover</source>
        <translation>होवर पर ऐप का नाम दिखाएँ</translation>
    </message>
    <message>
        <source>Keep maximized windows above the taskbar</source>
        <translation>अधिकतम विंडो को टास्कबार के ऊपर रखें</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>सेटिंग्स…</translation>
    </message>
    <message>
        <source>Quit Corvelle</source>
        <translation>Corvelle बंद करें</translation>
    </message>
    <message>
        <source>Always Visible</source>
        <translation>हमेशा दिखाई दे</translation>
    </message>
    <message>
        <source>Never Wake</source>
        <translation>कभी न दिखाएँ</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>हमेशा</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>कभी नहीं</translation>
    </message>
    <message>
        <source>Follows the pointer</source>
        <translation>पॉइंटर का अनुसरण करता है</translation>
    </message>
    <message>
        <source>Mirrored bars</source>
        <translation>प्रतिबिंबित बार</translation>
    </message>
    <message>
        <source>Multi-display mode</source>
        <translation>बहु-डिस्प्ले मोड</translation>
    </message>
    <message>
        <source>Separate bar per display</source>
        <translation>प्रत्येक डिस्प्ले के लिए अलग बार</translation>
    </message>
    <message>
        <source>Single-display mode</source>
        <translation>एकल-डिस्प्ले मोड</translation>
    </message>
    <message>
        <source>Hover a screen&apos;s bottom edge to switch</source>
        <translation>बदलने के लिए स्क्रीन के निचले किनारे पर होवर करें</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>लागू करें</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>छोटा</translation>
    </message>
    <message>
        <source>Large</source>
        <translation>बड़ा</translation>
    </message>
    <message>
        <source>The Vuze (⌥⌘D to show/hide)</source>
        <translation>Vuze (दिखाने/छिपाने के लिए ⌥⌘D)</translation>
    </message>
    <message>
        <source>The Vuze will restart</source>
        <translation>Vuze फिर से शुरू होगा</translation>
    </message>
</context>
<context>
    <name>Taskbar</name>
    <message>
        <source>Taskbar</source>
        <translation>टास्कबार</translation>
    </message>
</context>
<context>
    <name>WindowList</name>
    <message>
        <source>%1 — Desktop %2</source>
        <translation>%1 — डेस्कटॉप %2</translation>
    </message>
</context>
<context>
    <name>Popup</name>
    <message>
        <source>Trash</source>
        <translation>ट्रैश</translation>
    </message>
    <message>
        <source>Reading Trash…</source>
        <translation>ट्रैश पढ़ा जा रहा है…</translation>
    </message>
    <message>
        <source>Trash is empty</source>
        <translation>ट्रैश खाली है</translation>
    </message>
    <message>
        <source>Empty Trash…</source>
        <translation>ट्रैश खाली करें…</translation>
    </message>
    <message>
        <source>Shelf</source>
        <translation>शेल्फ़</translation>
    </message>
    <message>
        <source>Drag files here to park them</source>
        <translation>फ़ाइलें रखने के लिए उन्हें यहाँ खींचें</translation>
    </message>
    <message>
        <source>Some items can’t be accessed. Check that you may read their folder.</source>
        <translation>कुछ आइटम तक पहुँचा नहीं जा सकता। जाँचें कि आप उनका फ़ोल्डर पढ़ सकते हैं।</translation>
    </message>
    <message>
        <source>Can’t read this folder</source>
        <translation>यह फ़ोल्डर पढ़ा नहीं जा सकता</translation>
    </message>
    <message>
        <source>Drawer</source>
        <translation>ड्रॉअर</translation>
    </message>
    <message>
        <source>Drag apps here</source>
        <translation>ऐप्स यहाँ खींचें</translation>
    </message>
</context>
</TS>
