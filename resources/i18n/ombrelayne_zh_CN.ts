<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>Ombrelayne</name>
    <message>
        <source>Ombrelayne</source>
        <translation>Ombrelayne</translation>
    </message>
    <message>
        <source>Ombrelayne — file and folder comparison</source>
        <translation>Ombrelayne — 文件与文件夹比较</translation>
    </message>
    <message>
        <source>UI language: en (default) or zh</source>
        <translation>界面语言：en（默认）或 zh</translation>
    </message>
    <message>
        <source>UI theme: light (default) or dark</source>
        <translation>界面主题：light（默认）或 dark</translation>
    </message>
    <message>
        <source>Text compare mode</source>
        <translation>文本比较模式</translation>
    </message>
    <message>
        <source>Folder compare mode</source>
        <translation>文件夹比较模式</translation>
    </message>
    <message>
        <source>Folder sync mode</source>
        <translation>文件夹同步模式</translation>
    </message>
    <message>
        <source>Binary compare mode</source>
        <translation>二进制比较模式</translation>
    </message>
    <message>
        <source>Table compare mode</source>
        <translation>表格比较模式</translation>
    </message>
    <message>
        <source>Image compare mode</source>
        <translation>图片比较模式</translation>
    </message>
    <message>
        <source>Git repository compare mode</source>
        <translation>Git 仓库比较模式</translation>
    </message>
    <message>
        <source>Archive compare mode</source>
        <translation>压缩包比较模式</translation>
    </message>
    <message>
        <source>Checksum verification mode</source>
        <translation>校验和验证模式</translation>
    </message>
    <message>
        <source>Version info compare mode</source>
        <translation>版本信息比较模式</translation>
    </message>
    <message>
        <source>Export diff report to HTML after compare</source>
        <translation>比较后将差异报告导出为 HTML</translation>
    </message>
    <message>
        <source>Treat path as left side (shell context menu)</source>
        <translation>将路径作为左侧（资源管理器右键菜单）</translation>
    </message>
    <message>
        <source>Treat path as right side; pairs with prior --as-left</source>
        <translation>将路径作为右侧；与之前的 --as-left 配对</translation>
    </message>
    <message>
        <source>Registry compare mode</source>
        <translation>注册表比较模式</translation>
    </message>
    <message>
        <source>Duplicate finder mode</source>
        <translation>重复文件查找模式</translation>
    </message>
    <message>
        <source>Folder snapshot mode</source>
        <translation>文件夹快照模式</translation>
    </message>
    <message>
        <source>Disk usage mode</source>
        <translation>磁盘占用模式</translation>
    </message>
    <message>
        <source>Archive browse mode</source>
        <translation>压缩包浏览模式</translation>
    </message>
    <message>
        <source>Left file or folder path</source>
        <translation>左侧文件或文件夹路径</translation>
    </message>
    <message>
        <source>Only the first two paths are compared; ignored: %1</source>
        <translation>只比较前两个路径；已忽略：%1</translation>
    </message>
    <message>
        <source>one path</source>
        <translation>一个路径</translation>
    </message>
    <message>
        <source>one or two paths</source>
        <translation>一个或两个路径</translation>
    </message>
    <message>
        <source>%1 opens %2; given: %3</source>
        <translation>%1 打开%2；实际给出：%3</translation>
    </message>
    <message>
        <source>%1 opens folders: %2 is a file</source>
        <translation>%1 打开文件夹：%2 是文件</translation>
    </message>
    <message>
        <source>%1 opens files: %2 is a folder</source>
        <translation>%1 打开文件：%2 是文件夹</translation>
    </message>
    <message>
        <source>Right file or folder path</source>
        <translation>右侧文件或文件夹路径</translation>
    </message>
    <message>
        <source>Sessions</source>
        <translation>会话</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>就绪</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>主页</translation>
    </message>
    <message>
        <source>C/C++ source</source>
        <translation>C/C++ 源代码</translation>
    </message>
    <message>
        <source>Python script</source>
        <translation>Python 脚本</translation>
    </message>
    <message>
        <source>XML / HTML</source>
        <translation>XML / HTML</translation>
    </message>
    <message>
        <source>SQL</source>
        <translation>SQL</translation>
    </message>
    <message>
        <source>Shell script</source>
        <translation>Shell 脚本</translation>
    </message>
    <message>
        <source>Everything else</source>
        <translation>其他所有类型</translation>
    </message>
    <message>
        <source>Cannot open: %1 (%2)</source>
        <translation>无法打开：%1（%2）</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>Go to line...</source>
        <translation>转到行...</translation>
    </message>
    <message>
        <source>Unfold all identical regions</source>
        <translation>展开所有相同区域</translation>
    </message>
    <message>
        <source>Word wrap</source>
        <translation>自动换行</translation>
    </message>
    <message>
        <source>Go to line</source>
        <translation>转到行</translation>
    </message>
    <message>
        <source>Line number (1-%1):</source>
        <translation>行号 (1-%1)：</translation>
    </message>
    <message>
        <source>Diff map: click a section to jump to it</source>
        <translation>差异图：单击某一段即可跳转到该处</translation>
    </message>
    <message>
        <source> | diff list capped at %1 for navigation</source>
        <translation> | 导航差异列表上限为 %1 行</translation>
    </message>
    <message>
        <source>Binary compare</source>
        <translation>二进制比较</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Cannot open left file</source>
        <translation>无法打开左侧文件</translation>
    </message>
    <message>
        <source>Cannot open right file</source>
        <translation>无法打开右侧文件</translation>
    </message>
    <message>
        <source>Not a file but a folder: %1</source>
        <translation>不是文件而是文件夹：%1</translation>
    </message>
    <message>
        <source>Not a regular file (a device, pipe or socket), so it is not opened: %1</source>
        <translation>不是普通文件（设备、管道或套接字），因此不会打开：%1</translation>
    </message>
    <message>
        <source>Compare cancelled</source>
        <translation>比较已取消</translation>
    </message>
    <message>
        <source>Changed on disk since the compare: %1. Compare again to see the files as they are.</source>
        <translation>比较之后在磁盘上已更改：%1。请重新比较以查看文件的当前内容。</translation>
    </message>
    <message>
        <source>Compare done: files are identical</source>
        <translation>比较完成：文件相同</translation>
    </message>
    <message>
        <source>Compare done: left %1, right %2, %3 | diff rate: %4%</source>
        <translation>比较完成：左侧 %1，右侧 %2，%3 | 差异率：%4%</translation>
    </message>
    <message>
        <source>%1 byte</source>
        <translation>%1 字节</translation>
    </message>
    <message>
        <source>%1 diff</source>
        <translation>%1 处差异</translation>
    </message>
    <message>
        <source>%1 diffs</source>
        <translation>%1 处差异</translation>
    </message>
    <message>
        <source>Comparing...</source>
        <translation>正在比较...</translation>
    </message>
    <message>
        <source>Comparing... %1%</source>
        <translation>正在比较... %1%</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1（%2）</translation>
    </message>
    <message>
        <source>Find...</source>
        <translation>查找...</translation>
    </message>
    <message>
        <source>Save edited sides</source>
        <translation>保存已编辑的一侧</translation>
    </message>
    <message>
        <source>Nothing to go to: the compare shows no rows</source>
        <translation>无处可跳转：比较结果没有任何行</translation>
    </message>
    <message>
        <source>Nothing to reload: no file at %1</source>
        <translation>无可重新加载：%1 处没有文件</translation>
    </message>
    <message>
        <source>Nothing to save: neither side has been edited</source>
        <translation>无需保存：两侧都未编辑</translation>
    </message>
    <message>
        <source>Nothing to save: the merged text has no unsaved changes</source>
        <translation>无需保存：合并文本没有未保存的更改</translation>
    </message>
    <message>
        <source>The merged text has a line longer than %L1 characters: it is shown read-only and cut, and Save writes it whole</source>
        <translation>合并文本中有一行超过 %L1 个字符：它以只读方式截断显示，保存时会完整写入</translation>
    </message>
    <message>
        <source>No result to step through: compare two files first</source>
        <translation>没有可浏览的结果：请先比较两个文件</translation>
    </message>
    <message>
        <source>No differences to go to</source>
        <translation>没有可转到的差异</translation>
    </message>
    <message>
        <source>Copying a block edits a side: turn on Edit first</source>
        <translation>复制块会编辑一侧：请先打开“编辑”</translation>
    </message>
    <message>
        <source>A compare is running: copy once it has ended</source>
        <translation>正在比较：请在比较结束后再复制</translation>
    </message>
    <message>
        <source>The left side is read-only in the session settings</source>
        <translation>左侧在会话设置中为只读</translation>
    </message>
    <message>
        <source>The right side is read-only in the session settings</source>
        <translation>右侧在会话设置中为只读</translation>
    </message>
    <message>
        <source>The rows are still being shown: copy once they are all in</source>
        <translation>各行仍在载入显示：请在全部载入后再复制</translation>
    </message>
    <message>
        <source>A line of this side is too long to be shown whole, so the side cannot be edited</source>
        <translation>这一侧有一行过长，无法完整显示，因此这一侧不能编辑</translation>
    </message>
    <message>
        <source>The result is shown read-only: click Edit above the panes to edit it</source>
        <translation>结果以只读方式显示：点击窗格上方的“编辑”即可编辑</translation>
    </message>
    <message>
        <source>No differences to copy</source>
        <translation>没有可复制的差异</translation>
    </message>
    <message>
        <source>No current difference: go to one with Next first</source>
        <translation>没有当前差异：请先用“下一个”转到一处差异</translation>
    </message>
    <message>
        <source>Diff %1/%2</source>
        <translation>差异 %1/%2</translation>
    </message>
    <message>
        <source>File too large (limit %1 GB). Use folder compare or checksum first</source>
        <translation>文件过大（上限 %1 GB）。请先使用文件夹比较或校验和</translation>
    </message>
    <message>
        <source>Left file path (drop a file here)...</source>
        <translation>左侧文件路径（可将文件拖放到此处）...</translation>
    </message>
    <message>
        <source>Next difference</source>
        <translation>下一处差异</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一个</translation>
    </message>
    <message>
        <source>Paths loaded — click Binary compare to start</source>
        <translation>路径已载入 — 点击“二进制比较”开始</translation>
    </message>
    <message>
        <source>Previous difference</source>
        <translation>上一处差异</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>上一个</translation>
    </message>
    <message>
        <source>Right file path (drop a file here)...</source>
        <translation>右侧文件路径（可将文件拖放到此处）...</translation>
    </message>
    <message>
        <source>Select left file</source>
        <translation>选择左侧文件</translation>
    </message>
    <message>
        <source>Select right file</source>
        <translation>选择右侧文件</translation>
    </message>
    <message>
        <source>Select two files to compare</source>
        <translation>请选择两个要比较的文件</translation>
    </message>
    <message>
        <source>Algorithm:</source>
        <translation>算法：</translation>
    </message>
    <message>
        <source>Drop or browse file…</source>
        <translation>拖放或浏览文件…</translation>
    </message>
    <message>
        <source>Left file:</source>
        <translation>左侧文件：</translation>
    </message>
    <message>
        <source>Right file:</source>
        <translation>右侧文件：</translation>
    </message>
    <message>
        <source>Optional: compare checksum…</source>
        <translation>可选：比较校验和…</translation>
    </message>
    <message>
        <source>Compute/compare</source>
        <translation>计算/比较</translation>
    </message>
    <message>
        <source>Copy left</source>
        <translation>复制左侧</translation>
    </message>
    <message>
        <source>Copy right</source>
        <translation>复制右侧</translation>
    </message>
    <message>
        <source>Left:</source>
        <translation>左侧：</translation>
    </message>
    <message>
        <source>Right:</source>
        <translation>右侧：</translation>
    </message>
    <message>
        <source>error</source>
        <translation>出错</translation>
    </message>
    <message>
        <source>Left (%1):</source>
        <translation>左侧 (%1)：</translation>
    </message>
    <message>
        <source>Right (%1):</source>
        <translation>右侧 (%1)：</translation>
    </message>
    <message>
        <source>Computing %1...</source>
        <translation>正在计算 %1...</translation>
    </message>
    <message>
        <source>Computing %1... %2%</source>
        <translation>正在计算 %1... %2%</translation>
    </message>
    <message>
        <source>Checksum cancelled</source>
        <translation>校验和计算已取消</translation>
    </message>
    <message>
        <source>Checksums match</source>
        <translation>校验和一致</translation>
    </message>
    <message>
        <source>Checksums differ</source>
        <translation>校验和不同</translation>
    </message>
    <message>
        <source>Select file</source>
        <translation>选择文件</translation>
    </message>
    <message>
        <source>Select at least one file</source>
        <translation>请至少选择一个文件</translation>
    </message>
    <message>
        <source>Computed %1</source>
        <translation>已计算 %1</translation>
    </message>
    <message>
        <source>Auto detect</source>
        <translation>自动检测</translation>
    </message>
    <message>
        <source>Detected (Everything Else)</source>
        <translation>检测到（其它一切）</translation>
    </message>
    <message>
        <source>Detected</source>
        <translation>检测到</translation>
    </message>
    <message>
        <source>Some bytes of %1 are not valid %2 and were replaced when it was read; saving it would change them.</source>
        <translation>%1 中有些字节不是有效的 %2，读取时已被替换；保存会改变这些字节。</translation>
    </message>
    <message>
        <source>%1 switches its character sets by other escape sequences than %2 writes (such as ESC ( J where ESC ( B is written); saving it would write them as %2 does, the text unchanged.</source>
        <translation>%1 用与 %2 所写不同的转义序列切换字符集（例如用 ESC ( J 而写入的是 ESC ( B）；保存时将按 %2 的方式写入这些转义序列，文本不变。</translation>
    </message>
    <message>
        <source>The inputs of this merge are in different encodings (base: %1, left: %2, right: %3). %4 is saved as %5, the encoding of the left branch, which changed it from the base&apos;s.</source>
        <translation>此合并的输入文件编码不同（基础：%1，左：%2，右：%3）。%4 将以 %5 保存，这是左分支的编码，它改变了基础文件的编码。</translation>
    </message>
    <message>
        <source>The inputs of this merge are in different encodings (base: %1, left: %2, right: %3). %4 is saved as %5, the encoding of the right branch, which changed it from the base&apos;s.</source>
        <translation>此合并的输入文件编码不同（基础：%1，左：%2，右：%3）。%4 将以 %5 保存，这是右分支的编码，它改变了基础文件的编码。</translation>
    </message>
    <message>
        <source>%1 cannot be saved as %2 without losing these characters: %3</source>
        <translation>%1 无法以 %2 保存而不丢失以下字符：%3</translation>
    </message>
    <message>
        <source>These lines would change:</source>
        <translation>以下行将会改变：</translation>
    </message>
    <message>
        <source>line %1 becomes: %2</source>
        <translation>第 %1 行变为：%2</translation>
    </message>
    <message>
        <source>Cannot open left file: %1 (%2)</source>
        <translation>无法打开左侧文件：%1（%2）</translation>
    </message>
    <message>
        <source>Cannot open right file: %1 (%2)</source>
        <translation>无法打开右侧文件：%1（%2）</translation>
    </message>
    <message>
        <source>Missing</source>
        <translation>缺失</translation>
    </message>
    <message>
        <source>Left: %1 [%2] | Right: %3 [%4]</source>
        <translation>左侧：%1 [%2] | 右侧：%3 [%4]</translation>
    </message>
    <message>
        <source>%1 (detected, not sure)</source>
        <translation>%1（检测结果，不确定）</translation>
    </message>
    <message>
        <source>  · Left: %1
</source>
        <translation>  · 左侧：%1
</translation>
    </message>
    <message>
        <source>  · Right: %1
</source>
        <translation>  · 右侧：%1
</translation>
    </message>
    <message>
        <source>Actions menu</source>
        <translation>操作菜单</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Both sides have unsaved changes.</source>
        <translation>左右两侧都有未保存的更改。</translation>
    </message>
    <message>
        <source>Browse left file</source>
        <translation>浏览左侧文件</translation>
    </message>
    <message>
        <source>Browse right file</source>
        <translation>浏览右侧文件</translation>
    </message>
    <message>
        <source>Built-in comparison presets</source>
        <translation>内置比较预设</translation>
    </message>
    <message>
        <source>Cancelling...</source>
        <translation>正在取消...</translation>
    </message>
    <message>
        <source>Cannot write file: %1</source>
        <translation>无法写入文件：%1</translation>
    </message>
    <message>
        <source>no text or folder compare of two paths was opened for it</source>
        <translation>没有为它打开两个路径的文本或文件夹比较</translation>
    </message>
    <message>
        <source>the compare ended without a result: its tab was closed or the window quit first</source>
        <translation>比较未得出结果便已结束：它的标签页已关闭，或窗口先退出了</translation>
    </message>
    <message>
        <source>the running window ended before it said whether the report was written</source>
        <translation>正在运行的窗口在告知报告是否已写入之前就结束了</translation>
    </message>
    <message>
        <source>the compare was cancelled</source>
        <translation>比较已取消</translation>
    </message>
    <message>
        <source>only the text and folder compares write a report</source>
        <translation>只有文本比较和文件夹比较会写出报告</translation>
    </message>
    <message>
        <source>Compare done: %1 changed line(s) in %2 block(s) (added %3, removed %4, modified %5) | Left: %6, Right: %7</source>
        <translation>比较完成：%2 个差异块中共 %1 行有变化（新增 %3，删除 %4，修改 %5）| 左侧：%6，右侧：%7</translation>
    </message>
    <message>
        <source>Comparing again replaces the edited text with the files on disk. Save the changes first?</source>
        <translation>重新比较会用磁盘上的文件替换已编辑的文本。是否先保存更改？</translation>
    </message>
    <message>
        <source>Comparison preset</source>
        <translation>比较预设</translation>
    </message>
    <message>
        <source>The options are empty.</source>
        <translation>选项为空。</translation>
    </message>
    <message>
        <source>Unknown importance rules format: %1</source>
        <translation>未知的重要性规则格式：%1</translation>
    </message>
    <message>
        <source>Not a valid JSON file: %1 at character %2.</source>
        <translation>不是有效的 JSON 文件：第 %2 个字符处%1。</translation>
    </message>
    <message>
        <source>The file does not hold a JSON object.</source>
        <translation>该文件不包含 JSON 对象。</translation>
    </message>
    <message>
        <source>Strict (all significant)</source>
        <translation>严格（全部重要）</translation>
    </message>
    <message>
        <source>Ignore whitespace</source>
        <translation>忽略空白</translation>
    </message>
    <message>
        <source>Ignore case</source>
        <translation>忽略大小写</translation>
    </message>
    <message>
        <source>Relaxed (ws, case, EOL, blank lines)</source>
        <translation>宽松（空白、大小写、行尾、空行）</translation>
    </message>
    <message>
        <source>Date and size (rules)</source>
        <translation>日期和大小（规则）</translation>
    </message>
    <message>
        <source>CRC content compare</source>
        <translation>CRC 内容比较</translation>
    </message>
    <message>
        <source>Binary content compare</source>
        <translation>二进制内容比较</translation>
    </message>
    <message>
        <source>Apply built-in text comparison rules</source>
        <translation>应用内置文本比较规则</translation>
    </message>
    <message>
        <source>Apply built-in folder compare handling rules</source>
        <translation>应用内置文件夹比较处理规则</translation>
    </message>
    <message>
        <source>Session file is missing the type field.</source>
        <translation>会话文件缺少类型字段。</translation>
    </message>
    <message>
        <source>The session&apos;s &quot;%1&quot; is not text.</source>
        <translation>会话中的“%1”不是文本。</translation>
    </message>
    <message>
        <source>The session&apos;s &quot;%1&quot; is not an object.</source>
        <translation>会话中的“%1”不是对象。</translation>
    </message>
    <message>
        <source>The session file %1 opens no tab.</source>
        <translation>会话文件 %1 未打开任何标签页。</translation>
    </message>
    <message>
        <source>Copy to left side</source>
        <translation>复制到左侧</translation>
    </message>
    <message>
        <source>Copy to right side</source>
        <translation>复制到右侧</translation>
    </message>
    <message>
        <source>Detected (%1)</source>
        <translation>检测到（%1）</translation>
    </message>
    <message>
        <source>Diff</source>
        <translation>差异</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Editing enabled — click to lock text panes</source>
        <translation>已启用编辑 — 单击以锁定文本窗格</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>编辑…</translation>
    </message>
    <message>
        <source>Enable editing left and right text</source>
        <translation>启用左右文本编辑</translation>
    </message>
    <message>
        <source>Enter search text...</source>
        <translation>输入搜索文本...</translation>
    </message>
    <message>
        <source>Export diff report as HTML</source>
        <translation>将差异报告导出为 HTML</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>External file changed</source>
        <translation>外部文件已更改</translation>
    </message>
    <message>
        <source>File format detection and syntax highlighting</source>
        <translation>文件格式检测与语法高亮</translation>
    </message>
    <message>
        <source>File too large (limit %1 MB). Use folder compare or split the file first.</source>
        <translation>文件过大（上限 %1 MB）。请使用文件夹比较或先拆分文件。</translation>
    </message>
    <message>
        <source>Files on disk were modified externally:
</source>
        <translation>磁盘上的文件已被外部修改：
</translation>
    </message>
    <message>
        <source>Find:</source>
        <translation>查找：</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>格式</translation>
    </message>
    <message>
        <source>Format: %1</source>
        <translation>格式：%1</translation>
    </message>
    <message>
        <source>Ignore unimportant differences (whitespace, case, line endings, blank lines)</source>
        <translation>忽略不重要的差异（空白、大小写、行尾、空行）</translation>
    </message>
    <message>
        <source>Reset to the session's defaults</source>
        <translation>恢复为会话的默认设置</translation>
    </message>
    <message>
        <source>Ignored now: nothing</source>
        <translation>当前未忽略任何项</translation>
    </message>
    <message>
        <source>Ignored now: %1</source>
        <translation>当前忽略：%1</translation>
    </message>
    <message>
        <source>whitespace</source>
        <translation>空白</translation>
    </message>
    <message>
        <source>case</source>
        <translation>大小写</translation>
    </message>
    <message>
        <source>line endings</source>
        <translation>行尾</translation>
    </message>
    <message>
        <source>blank lines</source>
        <translation>空行</translation>
    </message>
    <message>
        <source>, </source>
        <translation>、</translation>
    </message>
    <message>
        <source>L:</source>
        <translation>左：</translation>
    </message>
    <message>
        <source>Left file path...</source>
        <translation>左侧文件路径...</translation>
    </message>
    <message>
        <source>Left file saved: %1</source>
        <translation>左侧文件已保存：%1</translation>
    </message>
    <message>
        <source>Line number (1 - %1):</source>
        <translation>行号（1 - %1）：</translation>
    </message>
    <message>
        <source>Minor</source>
        <translation>次要</translation>
    </message>
    <message>
        <source>Mixed</source>
        <translation>混合</translation>
    </message>
    <message>
        <source>Neither file exists</source>
        <translation>两个文件都不存在</translation>
    </message>
    <message>
        <source>Next match (F3)</source>
        <translation>下一个匹配（F3）</translation>
    </message>
    <message>
        <source>Open session settings on the Format tab</source>
        <translation>在“格式”页打开会话设置</translation>
    </message>
    <message>
        <source>Preset</source>
        <translation>预设</translation>
    </message>
    <message>
        <source>Previous match (Shift+F3)</source>
        <translation>上一个匹配（Shift+F3）</translation>
    </message>
    <message>
        <source>R:</source>
        <translation>右：</translation>
    </message>
    <message>
        <source>Regular expression</source>
        <translation>正则表达式</translation>
    </message>
    <message>
        <source>Reload both</source>
        <translation>重新加载两侧</translation>
    </message>
    <message>
        <source>Reload files from disk (left/right/both)</source>
        <translation>从磁盘重新加载文件（左侧/右侧/两侧）</translation>
    </message>
    <message>
        <source>Reload left</source>
        <translation>重新加载左侧</translation>
    </message>
    <message>
        <source>Reload right</source>
        <translation>重新加载右侧</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>重新加载</translation>
    </message>
    <message>
        <source>Right file path...</source>
        <translation>右侧文件路径...</translation>
    </message>
    <message>
        <source>Right file saved: %1</source>
        <translation>右侧文件已保存：%1</translation>
    </message>
    <message>
        <source>Rules</source>
        <translation>规则</translation>
    </message>
    <message>
        <source>Same</source>
        <translation>相同</translation>
    </message>
    <message>
        <source>Save anyway?</source>
        <translation>仍要保存吗？</translation>
    </message>
    <message>
        <source>Save failed</source>
        <translation>保存失败</translation>
    </message>
    <message>
        <source>Save left file as</source>
        <translation>左侧文件另存为</translation>
    </message>
    <message>
        <source>Save left file</source>
        <translation>保存左侧文件</translation>
    </message>
    <message>
        <source>Save right file as</source>
        <translation>右侧文件另存为</translation>
    </message>
    <message>
        <source>Save right file</source>
        <translation>保存右侧文件</translation>
    </message>
    <message>
        <source>Select at least one file to compare</source>
        <translation>请至少选择一个要比较的文件</translation>
    </message>
    <message>
        <source>Session settings...</source>
        <translation>会话设置...</translation>
    </message>
    <message>
        <source>Session settings: specs, format, importance, alignment, replacements</source>
        <translation>会话设置：规格、格式、重要性、对齐、替换</translation>
    </message>
    <message>
        <source>Swap left and right sides</source>
        <translation>交换左右两侧</translation>
    </message>
    <message>
        <source>Swap</source>
        <translation>交换</translation>
    </message>
    <message>
        <source>Text compare</source>
        <translation>文本比较</translation>
    </message>
    <message>
        <source>The left side has unsaved changes. Reload from disk?</source>
        <translation>左侧有未保存的更改。要从磁盘重新加载吗？</translation>
    </message>
    <message>
        <source>The left side has unsaved changes.</source>
        <translation>左侧有未保存的更改。</translation>
    </message>
    <message>
        <source>The right side has unsaved changes. Reload from disk?</source>
        <translation>右侧有未保存的更改。要从磁盘重新加载吗？</translation>
    </message>
    <message>
        <source>The right side has unsaved changes.</source>
        <translation>右侧有未保存的更改。</translation>
    </message>
    <message>
        <source>There are unsaved changes. Reload both sides from disk?</source>
        <translation>存在未保存的更改。要从磁盘重新加载两侧吗？</translation>
    </message>
    <message>
        <source>Unsaved changes</source>
        <translation>未保存的更改</translation>
    </message>
    <message>
        <source>
Reload from disk before comparing?</source>
        <translation>
比较前要从磁盘重新加载吗？</translation>
    </message>
    <message>
        <source>%1 blank line of %2 is not shown while blank lines are ignored; the saved file would lose it.</source>
        <translation>%2 中有 %1 个空行因忽略空行而未显示；保存的文件将丢失这个空行。</translation>
    </message>
    <message>
        <source>%1 blank lines of %2 are not shown while blank lines are ignored; the saved file would lose them.</source>
        <translation>%2 中有 %1 个空行因忽略空行而未显示；保存的文件将丢失这些空行。</translation>
    </message>
    <message>
        <source>Cannot read left file: %1 (%2)</source>
        <translation>无法读取左侧文件：%1（%2）</translation>
    </message>
    <message>
        <source>Cannot read right file: %1 (%2)</source>
        <translation>无法读取右侧文件：%1（%2）</translation>
    </message>
    <message>
        <source>No file name given</source>
        <translation>未指定文件名</translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <translation>符号链接层级过多</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>不是普通文件</translation>
    </message>
    <message>
        <source>No free temporary file name beside the file</source>
        <translation>无法在文件旁创建临时文件名</translation>
    </message>
    <message>
        <source>The file is not open for writing</source>
        <translation>文件未以写入方式打开</translation>
    </message>
    <message>
        <source>Cannot write the file to disk</source>
        <translation>无法将文件写入磁盘</translation>
    </message>
    <message>
        <source>Cannot replace the file</source>
        <translation>无法替换文件</translation>
    </message>
    <message>
        <source>The session history was not saved: another window keeps its store locked (%1).</source>
        <translation>会话历史未保存：另一个窗口锁定了它的存储（%1）。</translation>
    </message>
    <message>
        <source>File changed on disk</source>
        <translation>磁盘上的文件已更改</translation>
    </message>
    <message>
        <source>%1 has been changed on disk since it was compared.
Overwrite it with the edited text, reload it from disk (the edits are lost), or cancel?</source>
        <translation>%1 在比较之后已在磁盘上被更改。
用编辑后的文本覆盖它、从磁盘重新加载（编辑将丢失），还是取消？</translation>
    </message>
    <message>
        <source>%1 has been changed on disk since this merge read or saved it.
Overwrite it with the merged text?</source>
        <translation>%1 在此次合并读取或保存之后已在磁盘上被更改。
用合并后的文本覆盖它吗？</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>覆盖</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>（无）</translation>
    </message>
    <message>
        <source> (missing)</source>
        <translation>（缺失）</translation>
    </message>
    <message>
        <source>"%1" has unsaved changes. Save them before closing?</source>
        <translation>“%1”有未保存的更改。关闭前要保存吗？</translation>
    </message>
    <message>
        <source>Text compare %1</source>
        <translation>文本比较 %1</translation>
    </message>
    <message>
        <source>Binary compare %1</source>
        <translation>二进制比较 %1</translation>
    </message>
    <message>
        <source>Checksum %1</source>
        <translation>校验和 %1</translation>
    </message>
    <message>
        <source>This tool is not available yet.</source>
        <translation>此工具尚未提供。</translation>
    </message>
    <message>
        <source>Base:</source>
        <translation>基准：</translation>
    </message>
    <message>
        <source>File:</source>
        <translation>文件：</translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation>文件夹：</translation>
    </message>
    <message>
        <source>Archive:</source>
        <translation>压缩包：</translation>
    </message>
    <message>
        <source>Mode:</source>
        <translation>模式：</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>比较</translation>
    </message>
    <message>
        <source>Compare:</source>
        <translation>比较：</translation>
    </message>
    <message>
        <source>Analyze</source>
        <translation>分析</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>合并</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>扫描</translation>
    </message>
    <message>
        <source>Scan duplicates</source>
        <translation>扫描重复文件</translation>
    </message>
    <message>
        <source>Compare archives</source>
        <translation>比较压缩包</translation>
    </message>
    <message>
        <source>Refresh list</source>
        <translation>刷新列表</translation>
    </message>
    <message>
        <source>Table compare</source>
        <translation>表格比较</translation>
    </message>
    <message>
        <source>Enter filename here</source>
        <translation>在此输入文件名</translation>
    </message>
    <message>
        <source>Left folder path...</source>
        <translation>左侧文件夹路径...</translation>
    </message>
    <message>
        <source>Right folder path...</source>
        <translation>右侧文件夹路径...</translation>
    </message>
    <message>
        <source>zip / 7z / tar …</source>
        <translation>zip / 7z / tar …</translation>
    </message>
    <message>
        <source>zip/7z/tar…</source>
        <translation>zip/7z/tar…</translation>
    </message>
    <message>
        <source>Quick list (no extract)</source>
        <translation>快速列表（不解压）</translation>
    </message>
    <message>
        <source>Full extract compare</source>
        <translation>完全解压比较</translation>
    </message>
    <message>
        <source>Choose or drop a folder…</source>
        <translation>选择或拖入文件夹…</translation>
    </message>
    <message>
        <source>Max depth:</source>
        <translation>最大深度：</translation>
    </message>
    <message>
        <source>Show files</source>
        <translation>显示文件</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>导出 CSV</translation>
    </message>
    <message>
        <source>Share %</source>
        <translation>占比 %</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>文件数</translation>
    </message>
    <message>
        <source>Subfolders</source>
        <translation>子文件夹数</translation>
    </message>
    <message>
        <source>Select folder</source>
        <translation>选择文件夹</translation>
    </message>
    <message>
        <source>Enter a valid folder path</source>
        <translation>请输入有效的文件夹路径</translation>
    </message>
    <message>
        <source>Scanning…</source>
        <translation>正在扫描…</translation>
    </message>
    <message>
        <source>Scanning… %1%</source>
        <translation>正在扫描… %1%</translation>
    </message>
    <message>
        <source>Scan cancelled (%1 ms)</source>
        <translation>扫描已取消（%1 毫秒）</translation>
    </message>
    <message>
        <source>Done — %1 total, %2, %3, %4 ms</source>
        <translation>完成 — 共 %1，%2，%3，%4 毫秒</translation>
    </message>
    <message>
        <source>%1 file</source>
        <translation>%1 个文件</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 个文件</translation>
    </message>
    <message>
        <source>%1 subfolder</source>
        <translation>%1 个子文件夹</translation>
    </message>
    <message>
        <source>%1 subfolders</source>
        <translation>%1 个子文件夹</translation>
    </message>
    <message>
        <source>Folders that cannot be read: %1</source>
        <translation>无法读取的文件夹：%1</translation>
    </message>
    <message>
        <source>Disk: %1</source>
        <translation>磁盘：%1</translation>
    </message>
    <message>
        <source>Cannot write: %1</source>
        <translation>无法写入：%1</translation>
    </message>
    <message>
        <source>Exported: %1</source>
        <translation>已导出：%1</translation>
    </message>
    <message>
        <source>Delete extra copies…</source>
        <translation>删除多余副本…</translation>
    </message>
    <message>
        <source>  Folder: </source>
        <translation>  文件夹：</translation>
    </message>
    <message>
        <source>File/group</source>
        <translation>文件/组</translation>
    </message>
    <message>
        <source>MD5 hash</source>
        <translation>MD5 哈希</translation>
    </message>
    <message>
        <source>Select a valid folder</source>
        <translation>请选择有效的文件夹</translation>
    </message>
    <message>
        <source>Duplicate group (%1 copies)</source>
        <translation>重复组（%1 个副本）</translation>
    </message>
    <message>
        <source>Cancelled. Scanned %1, found %2.</source>
        <translation>已取消。已扫描 %1，找到 %2。</translation>
    </message>
    <message>
        <source>%1 duplicate group</source>
        <translation>%1 个重复组</translation>
    </message>
    <message>
        <source>%1 duplicate groups</source>
        <translation>%1 个重复组</translation>
    </message>
    <message>
        <source>%1, %2 (%3 files involved)</source>
        <translation>%1，%2（涉及 %3 个文件）</translation>
    </message>
    <message>
        <source>Keep at least one unchecked copy per group.</source>
        <translation>每组至少保留一个未勾选的副本。</translation>
    </message>
    <message>
        <source>Check copies to delete (keep one per group).</source>
        <translation>请勾选要删除的副本（每组保留一个）。</translation>
    </message>
    <message>
        <source>Confirm delete</source>
        <translation>确认删除</translation>
    </message>
    <message>
        <source>Permanently delete %1 file(s)?</source>
        <translation>永久删除 %1 个文件？</translation>
    </message>
    <message>
        <source>%1 of them has other hard-linked names: deleting it frees no space.</source>
        <translation>其中 %1 个文件还有其他硬链接名称：删除它不会释放空间。</translation>
    </message>
    <message>
        <source>%1 of them have other hard-linked names: deleting those frees no space.</source>
        <translation>其中 %1 个文件还有其他硬链接名称：删除它们不会释放空间。</translation>
    </message>
    <message>
        <source>Has other hard-linked names: deleting it frees no space</source>
        <translation>还有其他硬链接名称：删除它不会释放空间</translation>
    </message>
    <message>
        <source>Deleting…</source>
        <translation>正在删除…</translation>
    </message>
    <message>
        <source>Delete done: %1 ok, %2 failed</source>
        <translation>删除完成：%1 个成功，%2 个失败</translation>
    </message>
    <message>
        <source>Folder to scan…</source>
        <translation>要扫描的文件夹…</translation>
    </message>
    <message>
        <source>Left   (folder or .sqsnapshot):</source>
        <translation>左侧（文件夹或 .sqsnapshot）：</translation>
    </message>
    <message>
        <source>Right(folder or .sqsnapshot):</source>
        <translation>右侧（文件夹或 .sqsnapshot）：</translation>
    </message>
    <message>
        <source>Repository:</source>
        <translation>仓库：</translation>
    </message>
    <message>
        <source>Git repository root...</source>
        <translation>Git 仓库根目录...</translation>
    </message>
    <message>
        <source>Left/old:</source>
        <translation>左侧/旧：</translation>
    </message>
    <message>
        <source>Right/new:</source>
        <translation>右侧/新：</translation>
    </message>
    <message>
        <source>Working tree ↔ HEAD</source>
        <translation>工作区 ↔ HEAD</translation>
    </message>
    <message>
        <source>Custom refs</source>
        <translation>自定义引用</translation>
    </message>
    <message>
        <source>Host:</source>
        <translation>主机：</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>端口：</translation>
    </message>
    <message>
        <source>User:</source>
        <translation>用户：</translation>
    </message>
    <message>
        <source>Remote folder:</source>
        <translation>远程文件夹：</translation>
    </message>
    <message>
        <source>Local folder:</source>
        <translation>本地文件夹：</translation>
    </message>
    <message>
        <source>Left CSV/TSV file path...</source>
        <translation>左侧 CSV/TSV 文件路径...</translation>
    </message>
    <message>
        <source>Right CSV/TSV file path...</source>
        <translation>右侧 CSV/TSV 文件路径...</translation>
    </message>
    <message>
        <source>Delimiter:</source>
        <translation>分隔符：</translation>
    </message>
    <message>
        <source>Encoding</source>
        <translation>编码</translation>
    </message>
    <message>
        <source>Comma (,)</source>
        <translation>逗号 (,)</translation>
    </message>
    <message>
        <source>Semicolon (;)</source>
        <translation>分号 (;)</translation>
    </message>
    <message>
        <source>Pipe (|)</source>
        <translation>竖线 (|)</translation>
    </message>
    <message>
        <source>Left image path...</source>
        <translation>左侧图像路径...</translation>
    </message>
    <message>
        <source>Right image path...</source>
        <translation>右侧图像路径...</translation>
    </message>
    <message>
        <source>Drop an MP3 file or click Browse…</source>
        <translation>拖入 MP3 文件或点击浏览…</translation>
    </message>
    <message>
        <source>Drop or browse EXE / DLL / SYS…</source>
        <translation>拖入或浏览 EXE / DLL / SYS…</translation>
    </message>
    <message>
        <source>Compared %1; %2  |  Left: &lt;b&gt;%3&lt;/b&gt;  |  Right: &lt;b&gt;%4&lt;/b&gt;</source>
        <translation>已比较 %1；%2  |  左侧：&lt;b&gt;%3&lt;/b&gt;  |  右侧：&lt;b&gt;%4&lt;/b&gt;</translation>
    </message>
    <message>
        <source>%1 property</source>
        <translation>%1 项属性</translation>
    </message>
    <message>
        <source>%1 properties</source>
        <translation>%1 项属性</translation>
    </message>
    <message>
        <source>&lt;span style=&apos;color:#d0392e;font-weight:600&apos;&gt;%1&lt;/span&gt; difference</source>
        <translation>&lt;span style=&apos;color:#d0392e;font-weight:600&apos;&gt;%1&lt;/span&gt; 处差异</translation>
    </message>
    <message>
        <source>&lt;span style=&apos;color:#d0392e;font-weight:600&apos;&gt;%1&lt;/span&gt; differences</source>
        <translation>&lt;span style=&apos;color:#d0392e;font-weight:600&apos;&gt;%1&lt;/span&gt; 处差异</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 字节</translation>
    </message>
    <message>
        <source>%L1 byte</source>
        <translation>%L1 字节</translation>
    </message>
    <message>
        <source>%L1 bytes</source>
        <translation>%L1 字节</translation>
    </message>
    <message>
        <source>(not set)</source>
        <translation>（未设置）</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>专辑</translation>
    </message>
    <message>
        <source>Artist</source>
        <translation>艺术家</translation>
    </message>
    <message>
        <source>Bitrate</source>
        <translation>比特率</translation>
    </message>
    <message>
        <source>Browse…</source>
        <translation>浏览…</translation>
    </message>
    <message>
        <source>Build date</source>
        <translation>生成日期</translation>
    </message>
    <message>
        <source>Changes</source>
        <translation>变更</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>代码</translation>
    </message>
    <message>
        <source>Collapse to top level</source>
        <translation>折叠到顶层</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>注释</translation>
    </message>
    <message>
        <source>Comments</source>
        <translation>备注</translation>
    </message>
    <message>
        <source>Company name</source>
        <translation>公司名称</translation>
    </message>
    <message>
        <source>Compile date</source>
        <translation>编译日期</translation>
    </message>
    <message>
        <source>Copy left value</source>
        <translation>复制左侧值</translation>
    </message>
    <message>
        <source>Copy right value</source>
        <translation>复制右侧值</translation>
    </message>
    <message>
        <source>Copy value</source>
        <translation>复制值</translation>
    </message>
    <message>
        <source>DLL characteristics</source>
        <translation>DLL 特性</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>数据</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>时长</translation>
    </message>
    <message>
        <source>Expand all</source>
        <translation>全部展开</translation>
    </message>
    <message>
        <source>File description</source>
        <translation>文件说明</translation>
    </message>
    <message>
        <source>File size</source>
        <translation>文件大小</translation>
    </message>
    <message>
        <source>File type</source>
        <translation>文件类型</translation>
    </message>
    <message>
        <source>File version (short)</source>
        <translation>文件版本（短）</translation>
    </message>
    <message>
        <source>File version</source>
        <translation>文件版本</translation>
    </message>
    <message>
        <source>Fixed</source>
        <translation>固定信息</translation>
    </message>
    <message>
        <source>Flags</source>
        <translation>标志</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>流派</translation>
    </message>
    <message>
        <source>Git commit</source>
        <translation>Git 提交</translation>
    </message>
    <message>
        <source>ID3v1 tag</source>
        <translation>ID3v1 标签</translation>
    </message>
    <message>
        <source>APE tag</source>
        <translation>APE 标签</translation>
    </message>
    <message>
        <source>Audio data</source>
        <translation>音频数据</translation>
    </message>
    <message>
        <source>%1, SHA-256 %2</source>
        <translation>%1，SHA-256 %2</translation>
    </message>
    <message>
        <source>ID3v2 tag</source>
        <translation>ID3v2 标签</translation>
    </message>
    <message>
        <source>Important differences: %1</source>
        <translation>重要差异：%1</translation>
    </message>
    <message>
        <source>Internal build</source>
        <translation>内部版本</translation>
    </message>
    <message>
        <source>Internal name</source>
        <translation>内部名称</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Legal copyright</source>
        <translation>版权</translation>
    </message>
    <message>
        <source>Legal trademarks 1</source>
        <translation>合法商标 1</translation>
    </message>
    <message>
        <source>Legal trademarks 2</source>
        <translation>合法商标 2</translation>
    </message>
    <message>
        <source>Legal trademarks</source>
        <translation>合法商标</translation>
    </message>
    <message>
        <source>Load time: %1 s</source>
        <translation>加载时间：%1 秒</translation>
    </message>
    <message>
        <source>MP3 files (*.mp3);;All files (*)</source>
        <translation>MP3 文件 (*.mp3);;所有文件 (*)</translation>
    </message>
    <message>
        <source>Operating system</source>
        <translation>操作系统</translation>
    </message>
    <message>
        <source>Original build</source>
        <translation>原始版本</translation>
    </message>
    <message>
        <source>Original filename</source>
        <translation>原始文件名</translation>
    </message>
    <message>
        <source>PE files (*.exe *.dll *.ocx *.sys *.drv *.cpl *.scr *.msi);;All files (*)</source>
        <translation>PE 文件 (*.exe *.dll *.ocx *.sys *.drv *.cpl *.scr *.msi);;所有文件 (*)</translation>
    </message>
    <message>
        <source>PE header</source>
        <translation>PE 头</translation>
    </message>
    <message>
        <source>Private build</source>
        <translation>私有版本</translation>
    </message>
    <message>
        <source>Processor</source>
        <translation>处理器</translation>
    </message>
    <message>
        <source>Product name</source>
        <translation>产品名称</translation>
    </message>
    <message>
        <source>Product version (short)</source>
        <translation>产品版本（短）</translation>
    </message>
    <message>
        <source>Product version</source>
        <translation>产品版本</translation>
    </message>
    <message>
        <source>Property</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>Right→</source>
        <translation>右侧→</translation>
    </message>
    <message>
        <source>SVN revision</source>
        <translation>SVN 修订号</translation>
    </message>
    <message>
        <source>Sample rate</source>
        <translation>采样率</translation>
    </message>
    <message>
        <source>Select left MP3 file</source>
        <translation>选择左侧 MP3 文件</translation>
    </message>
    <message>
        <source>Select right MP3 file</source>
        <translation>选择右侧 MP3 文件</translation>
    </message>
    <message>
        <source>Special build</source>
        <translation>特殊版本</translation>
    </message>
    <message>
        <source>Strings</source>
        <translation>字符串</translation>
    </message>
    <message>
        <source>Strings: %1</source>
        <translation>字符串：%1</translation>
    </message>
    <message>
        <source>String table</source>
        <translation>字符串表</translation>
    </message>
    <message>
        <source>Subversion revision</source>
        <translation>Subversion 修订号</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>标题</translation>
    </message>
    <message>
        <source>Track number</source>
        <translation>音轨号</translation>
    </message>
    <message>
        <source>Translation</source>
        <translation>翻译</translation>
    </message>
    <message>
        <source>Translations</source>
        <translation>翻译列表</translation>
    </message>
    <message>
        <source>Unknown (%1)</source>
        <translation>未知 (%1)</translation>
    </message>
    <message>
        <source>User interface</source>
        <translation>用户界面</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>值</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>年份</translation>
    </message>
    <message>
        <source>←Left</source>
        <translation>←左侧</translation>
    </message>
    <message>
        <source>↔ Swap</source>
        <translation>↔ 交换</translation>
    </message>
    <message>
        <source>✔ Yes</source>
        <translation>✔ 是</translation>
    </message>
    <message>
        <source>✖ No</source>
        <translation>✖ 否</translation>
    </message>
    <message>
        <source>Registry path HKCU\Software\... or snapshot .hiv file</source>
        <translation>注册表路径 HKCU\Software\... 或快照 .hiv 文件</translation>
    </message>
    <message>
        <source>Registry path HKLM\SOFTWARE\... or snapshot .hiv file</source>
        <translation>注册表路径 HKLM\SOFTWARE\... 或快照 .hiv 文件</translation>
    </message>
    <message>
        <source>Left (.sqenv or current environment):</source>
        <translation>左侧（.sqenv 或当前环境）：</translation>
    </message>
    <message>
        <source>Right (.sqenv or current environment):</source>
        <translation>右侧（.sqenv 或当前环境）：</translation>
    </message>
    <message>
        <source>Leave empty for current process environment</source>
        <translation>留空表示当前进程环境</translation>
    </message>
    <message>
        <source>Left (.sqsvc):</source>
        <translation>左侧（.sqsvc）：</translation>
    </message>
    <message>
        <source>Right(.sqsvc):</source>
        <translation>右侧（.sqsvc）：</translation>
    </message>
    <message>
        <source>[Current system services]</source>
        <translation>[当前系统服务]</translation>
    </message>
    <message>
        <source>Left (.sqstartup):</source>
        <translation>左侧（.sqstartup）：</translation>
    </message>
    <message>
        <source>Right(.sqstartup):</source>
        <translation>右侧（.sqstartup）：</translation>
    </message>
    <message>
        <source>Open failed</source>
        <translation>打开失败</translation>
    </message>
    <message>
        <source>Cannot open file: %1 (%2)</source>
        <translation>无法打开文件：%1（%2）</translation>
    </message>
    <message>
        <source>line %L1 has %L2 characters, more than the %L3 the editor takes; the text compare shows it read-only</source>
        <translation>第 %L1 行有 %L2 个字符，超过编辑器可接受的 %L3 个；文本比较会以只读方式显示它</translation>
    </message>
    <message>
        <source>Loading %1...</source>
        <translation>正在加载 %1...</translation>
    </message>
    <message>
        <source>Loading %1... %2%</source>
        <translation>正在加载 %1... %2%</translation>
    </message>
    <message>
        <source>Text edit</source>
        <translation>文本编辑</translation>
    </message>
    <message>
        <source>Save file</source>
        <translation>保存文件</translation>
    </message>
    <message>
        <source>Save file as</source>
        <translation>文件另存为</translation>
    </message>
    <message>
        <source>All files (*.*)</source>
        <translation>所有文件 (*.*)</translation>
    </message>
    <message>
        <source>Save changes?</source>
        <translation>保存更改？</translation>
    </message>
    <message>
        <source>Save changes before closing or opening another file?</source>
        <translation>关闭或打开其他文件之前是否保存更改？</translation>
    </message>
    <message>
        <source>Open file</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>剪切</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Syntax</source>
        <translation>语法</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>字体</translation>
    </message>
    <message>
        <source>Editor font...</source>
        <translation>编辑器字体...</translation>
    </message>
    <message>
        <source>Syntax: %1</source>
        <translation>语法：%1</translation>
    </message>
    <message>
        <source>Modified  ·  %1</source>
        <translation>已修改  ·  %1</translation>
    </message>
    <message>
        <source>Ready  ·  %1</source>
        <translation>就绪  ·  %1</translation>
    </message>
    <message>
        <source>%1 line</source>
        <translation>%1 行</translation>
    </message>
    <message>
        <source>%1 lines</source>
        <translation>%1 行</translation>
    </message>
    <message>
        <source>Editor font</source>
        <translation>编辑器字体</translation>
    </message>
    <message>
        <source>Both files look like binary files.</source>
        <translation>两个文件看起来都是二进制文件。</translation>
    </message>
    <message>
        <source>The left file looks like a binary file.</source>
        <translation>左侧文件看起来是二进制文件。</translation>
    </message>
    <message>
        <source>The right file looks like a binary file.</source>
        <translation>右侧文件看起来是二进制文件。</translation>
    </message>
    <message>
        <source>Open in hex compare</source>
        <translation>在十六进制比较中打开</translation>
    </message>
    <message>
        <source>Compare as text</source>
        <translation>仍按文本比较</translation>
    </message>
    <message>
        <source>This row is too long to compare character by character: its change is marked from the first to the last character that differs.</source>
        <translation>此行过长，无法逐字符比较：其更改从第一个不同的字符标记到最后一个不同的字符。</translation>
    </message>
    <message>
        <source>This row is shown cut after %1 characters; it is compared and kept whole, and this side cannot be edited.</source>
        <translation>此行仅显示前 %1 个字符；比较和保存时仍使用整行，此侧不可编辑。</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>缩小</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>适应</translation>
    </message>
    <message>
        <source>Left original</source>
        <translation>左侧原图</translation>
    </message>
    <message>
        <source>Right original</source>
        <translation>右侧原图</translation>
    </message>
    <message>
        <source>Pixel detail</source>
        <translation>像素细节</translation>
    </message>
    <message>
        <source>Tolerance:</source>
        <translation>容差：</translation>
    </message>
    <message>
        <source>Fixed 16×16 px per grid cell</source>
        <translation>每个网格单元固定 16×16 像素</translation>
    </message>
    <message>
        <source>Fit pixel grid to panel</source>
        <translation>像素网格适应面板</translation>
    </message>
    <message>
        <source>Diff map (red = different)</source>
        <translation>差异图（红色 = 不同）</translation>
    </message>
    <message>
        <source>Select left image</source>
        <translation>选择左侧图像</translation>
    </message>
    <message>
        <source>Select right image</source>
        <translation>选择右侧图像</translation>
    </message>
    <message>
        <source>Cannot load image</source>
        <translation>无法加载图像</translation>
    </message>
    <message>
        <source>Left: %1</source>
        <translation>左侧：%1</translation>
    </message>
    <message>
        <source>Right: %1</source>
        <translation>右侧：%1</translation>
    </message>
    <message>
        <source>(not loaded)</source>
        <translation>（未加载）</translation>
    </message>
    <message>
        <source>%1 (not hovering)</source>
        <translation>%1（未悬停）</translation>
    </message>
    <message>
        <source>%1  offset (%2, %3)</source>
        <translation>%1  位置 (%2, %3)</translation>
    </message>
    <message>
        <source>L</source>
        <translation>左</translation>
    </message>
    <message>
        <source>R</source>
        <translation>右</translation>
    </message>
    <message>
        <source>Archive browse %1</source>
        <translation>压缩包浏览 %1</translation>
    </message>
    <message>
        <source>Archive browse</source>
        <translation>压缩包浏览</translation>
    </message>
    <message>
        <source>Archive compare %1</source>
        <translation>压缩包比较 %1</translation>
    </message>
    <message>
        <source>Browse: %1</source>
        <translation>浏览：%1</translation>
    </message>
    <message>
        <source>Disk usage %1</source>
        <translation>磁盘占用 %1</translation>
    </message>
    <message>
        <source>Disk usage</source>
        <translation>磁盘占用</translation>
    </message>
    <message>
        <source>Disk usage: %1</source>
        <translation>磁盘占用：%1</translation>
    </message>
    <message>
        <source>Duplicate finder %1</source>
        <translation>重复文件查找 %1</translation>
    </message>
    <message>
        <source>Duplicates</source>
        <translation>重复文件</translation>
    </message>
    <message>
        <source>Duplicates: %1</source>
        <translation>重复文件：%1</translation>
    </message>
    <message>
        <source>Environment compare %1</source>
        <translation>环境变量比较 %1</translation>
    </message>
    <message>
        <source>Environment compare</source>
        <translation>环境变量比较</translation>
    </message>
    <message>
        <source>Environment</source>
        <translation>环境变量</translation>
    </message>
    <message>
        <source>Folder compare %1</source>
        <translation>文件夹比较 %1</translation>
    </message>
    <message>
        <source>Folder merge %1</source>
        <translation>文件夹合并 %1</translation>
    </message>
    <message>
        <source>Folder merge</source>
        <translation>文件夹合并</translation>
    </message>
    <message>
        <source>Folder merge: %1</source>
        <translation>文件夹合并：%1</translation>
    </message>
    <message>
        <source>Folder snapshot %1</source>
        <translation>文件夹快照 %1</translation>
    </message>
    <message>
        <source>Folder sync %1</source>
        <translation>文件夹同步 %1</translation>
    </message>
    <message>
        <source>Git compare %1</source>
        <translation>Git 比较 %1</translation>
    </message>
    <message>
        <source>Git compare</source>
        <translation>Git 比较</translation>
    </message>
    <message>
        <source>Image compare %1</source>
        <translation>图片比较 %1</translation>
    </message>
    <message>
        <source>MP3 compare %1</source>
        <translation>MP3 比较 %1</translation>
    </message>
    <message>
        <source>Merge: %1</source>
        <translation>合并：%1</translation>
    </message>
    <message>
        <source>Registry compare %1</source>
        <translation>注册表比较 %1</translation>
    </message>
    <message>
        <source>SFTP compare %1</source>
        <translation>SFTP 比较 %1</translation>
    </message>
    <message>
        <source>SFTP compare</source>
        <translation>SFTP 比较</translation>
    </message>
    <message>
        <source>Services snapshot %1</source>
        <translation>服务快照 %1</translation>
    </message>
    <message>
        <source>Services</source>
        <translation>服务</translation>
    </message>
    <message>
        <source>Snapshot</source>
        <translation>快照</translation>
    </message>
    <message>
        <source>Startup items %1</source>
        <translation>启动项 %1</translation>
    </message>
    <message>
        <source>Startup items compare</source>
        <translation>启动项比较</translation>
    </message>
    <message>
        <source>Startup</source>
        <translation>启动项</translation>
    </message>
    <message>
        <source>Sync %1 &lt;-&gt; %2</source>
        <translation>同步 %1 &lt;-&gt; %2</translation>
    </message>
    <message>
        <source>Table compare %1</source>
        <translation>表格比较 %1</translation>
    </message>
    <message>
        <source>Text edit %1</source>
        <translation>文本编辑 %1</translation>
    </message>
    <message>
        <source>Three-way merge %1</source>
        <translation>三方合并 %1</translation>
    </message>
    <message>
        <source>Version compare %1</source>
        <translation>版本比较 %1</translation>
    </message>
    <message>
        <source>Left folder selected: %1 — right-click another item and choose %2</source>
        <translation>已选择左侧文件夹：%1 — 右键单击另一个项目并选择“%2”</translation>
    </message>
    <message>
        <source>Left file selected: %1 — right-click another item and choose %2</source>
        <translation>已选择左侧文件：%1 — 右键单击另一个项目并选择“%2”</translation>
    </message>
    <message>
        <source>Ombrelayne: set as right side</source>
        <translation>Ombrelayne：设为右侧</translation>
    </message>
    <message>
        <source>Compare as right side</source>
        <translation>用 Ombrelayne 选为比较右侧</translation>
    </message>
    <message>
        <source>Compare opened</source>
        <translation>已打开比较</translation>
    </message>
    <message>
        <source>No report was written to %1: HTML reports are not available yet.</source>
        <translation>未写入报告 %1：HTML 报告功能尚未提供。</translation>
    </message>
    <message>
        <source>Cannot open session file %1: %2</source>
        <translation>无法打开会话文件 %1：%2</translation>
    </message>
    <message>
        <source>Open session</source>
        <translation>打开会话</translation>
    </message>
    <message>
        <source>Invalid session file format.</source>
        <translation>会话文件格式无效。</translation>
    </message>
    <message>
        <source>Session opened: %1</source>
        <translation>已打开会话：%1</translation>
    </message>
    <message>
        <source>Add to preset</source>
        <translation>添加到预设</translation>
    </message>
    <message>
        <source>Alignment</source>
        <translation>对齐</translation>
    </message>
    <message>
        <source>Apply comparison preset…</source>
        <translation>应用比较预设…</translation>
    </message>
    <message>
        <source>Cannot read file: %1 (%2)</source>
        <translation>无法读取文件：%1（%2）</translation>
    </message>
    <message>
        <source>Character case</source>
        <translation>字符大小写</translation>
    </message>
    <message>
        <source>Compare line endings (PC/Mac/Unix)</source>
        <translation>比较行尾（PC/Mac/Unix）</translation>
    </message>
    <message>
        <source>Copy left path to right</source>
        <translation>将左侧路径复制到右侧</translation>
    </message>
    <message>
        <source>Copy unimportant text list to clipboard / paste from clipboard</source>
        <translation>将不重要文本列表复制到剪贴板 / 从剪贴板粘贴</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>描述：</translation>
    </message>
    <message>
        <source>Disable editing</source>
        <translation>禁止编辑</translation>
    </message>
    <message>
        <source>Edit Grammar</source>
        <translation>编辑语法</translation>
    </message>
    <message>
        <source>Edit Grammar...</source>
        <translation>编辑语法...</translation>
    </message>
    <message>
        <source>Edit selected unimportant text rule</source>
        <translation>编辑所选不重要文本规则</translation>
    </message>
    <message>
        <source>Embedded whitespace</source>
        <translation>内嵌空白</translation>
    </message>
    <message>
        <source>Everything Else</source>
        <translation>其它一切</translation>
    </message>
    <message>
        <source>Export failed</source>
        <translation>导出失败</translation>
    </message>
    <message>
        <source>Export importance rules</source>
        <translation>导出重要性规则</translation>
    </message>
    <message>
        <source>Export to file...</source>
        <translation>导出到文件...</translation>
    </message>
    <message>
        <source>Find text:</source>
        <translation>查找文本：</translation>
    </message>
    <message>
        <source>Ignore blank lines</source>
        <translation>忽略空行</translation>
    </message>
    <message>
        <source>Import failed</source>
        <translation>导入失败</translation>
    </message>
    <message>
        <source>Import from file...</source>
        <translation>从文件导入...</translation>
    </message>
    <message>
        <source>Import importance rules</source>
        <translation>导入重要性规则</translation>
    </message>
    <message>
        <source>Importance</source>
        <translation>重要性</translation>
    </message>
    <message>
        <source>Invalid JSON: %1</source>
        <translation>无效的 JSON：%1</translation>
    </message>
    <message>
        <source>Last modified:</source>
        <translation>最后修改：</translation>
    </message>
    <message>
        <source>Last modified: %1</source>
        <translation>最后修改：%1</translation>
    </message>
    <message>
        <source>Leading whitespace</source>
        <translation>前导空白</translation>
    </message>
    <message>
        <source>Compare contents</source>
        <translation>比较内容</translation>
    </message>
    <message>
        <source>Selection:</source>
        <translation>所选内容：</translation>
    </message>
    <message>
        <source>Operation:</source>
        <translation>操作：</translation>
    </message>
    <message>
        <source>Compare contents of the selected files and folders.</source>
        <translation>比较所选文件和文件夹的内容。</translation>
    </message>
    <message>
        <source>CRC compare</source>
        <translation>CRC 比较</translation>
    </message>
    <message>
        <source>Binary compare (N)</source>
        <translation>二进制比较 (N)</translation>
    </message>
    <message>
        <source>Rules-based compare (U)</source>
        <translation>基于规则的比较 (U)</translation>
    </message>
    <message>
        <source>Show results dialog (D)</source>
        <translation>显示结果对话框 (D)</translation>
    </message>
    <message>
        <source>Start (S)</source>
        <translation>开始 (S)</translation>
    </message>
    <message>
        <source>%1, %2, %3</source>
        <translation>%1，%2，%3</translation>
    </message>
    <message>
        <source>%1 folder</source>
        <translation>%1 个文件夹</translation>
    </message>
    <message>
        <source>%1 folders</source>
        <translation>%1 个文件夹</translation>
    </message>
    <message>
        <source>Diagnostic log file: %1</source>
        <translation>诊断日志文件：%1</translation>
    </message>
    <message>
        <source>Select left folder</source>
        <translation>选择左侧文件夹</translation>
    </message>
    <message>
        <source>Select right folder</source>
        <translation>选择右侧文件夹</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>左侧</translation>
    </message>
    <message>
        <source>Left encoding override:</source>
        <translation>左侧编码覆盖：</translation>
    </message>
    <message>
        <source>Left file format:</source>
        <translation>左侧文件格式：</translation>
    </message>
    <message>
        <source>Load a built-in text comparison preset</source>
        <translation>加载内置文本比较预设</translation>
    </message>
    <message>
        <source>Load grammar and unimportant-text rules from a JSON file</source>
        <translation>从 JSON 文件加载语法和不重要文本规则</translation>
    </message>
    <message>
        <source>Mark grammar elements that are important to the comparison:</source>
        <translation>标记对比较重要的语法元素：</translation>
    </message>
    <message>
        <source>Myers O(ND) alignment</source>
        <translation>Myers O(ND) 对齐</translation>
    </message>
    <message>
        <source>Never align differences</source>
        <translation>从不对齐差异</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Open grammar importance editor</source>
        <translation>打开语法重要性编辑器</translation>
    </message>
    <message>
        <source>Orphan lines are always important</source>
        <translation>孤立行始终重要</translation>
    </message>
    <message>
        <source>Patience Diff alignment</source>
        <translation>Patience Diff 对齐</translation>
    </message>
    <message>
        <source>Prefer closer pairings within diff blocks</source>
        <translation>在差异块内优先选择更近的配对</translation>
    </message>
    <message>
        <source>Preset name:</source>
        <translation>预设名称：</translation>
    </message>
    <message>
        <source>Preset: %1</source>
        <translation>预设：%1</translation>
    </message>
    <message>
        <source>Prevent editing the left path in the main window</source>
        <translation>禁止在主窗口中编辑左侧路径</translation>
    </message>
    <message>
        <source>Prevent editing the right path in the main window</source>
        <translation>禁止在主窗口中编辑右侧路径</translation>
    </message>
    <message>
        <source>Replace the list with text from the clipboard?</source>
        <translation>用剪贴板中的文本替换列表？</translation>
    </message>
    <message>
        <source>Replace with</source>
        <translation>替换为</translation>
    </message>
    <message>
        <source>Replace with:</source>
        <translation>替换为：</translation>
    </message>
    <message>
        <source>Replacement rule</source>
        <translation>替换规则</translation>
    </message>
    <message>
        <source>Replacements</source>
        <translation>替换</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>右侧</translation>
    </message>
    <message>
        <source>Right encoding override:</source>
        <translation>右侧编码覆盖：</translation>
    </message>
    <message>
        <source>Right file format:</source>
        <translation>右侧文件格式：</translation>
    </message>
    <message>
        <source>Same as left file format</source>
        <translation>与左侧文件格式相同</translation>
    </message>
    <message>
        <source>Save as default settings</source>
        <translation>保存为默认设置</translation>
    </message>
    <message>
        <source>Save grammar and unimportant-text rules to a JSON file</source>
        <translation>将语法和不重要文本规则保存到 JSON 文件</translation>
    </message>
    <message>
        <source>Session Settings - Text Compare</source>
        <translation>会话设置 - 文本比较</translation>
    </message>
    <message>
        <source>Skew tolerance:</source>
        <translation>偏斜容差：</translation>
    </message>
    <message>
        <source>Skip lines that are entirely blank</source>
        <translation>跳过完全空白的行</translation>
    </message>
    <message>
        <source>Specs</source>
        <translation>规格</translation>
    </message>
    <message>
        <source>Standard alignment</source>
        <translation>标准对齐</translation>
    </message>
    <message>
        <source>Swap left and right paths</source>
        <translation>交换左右路径</translation>
    </message>
    <message>
        <source>Text importance rules (*.json);;All files (*.*)</source>
        <translation>文本重要性规则 (*.json);;所有文件 (*.*)</translation>
    </message>
    <message>
        <source>Text or regular expression:</source>
        <translation>文本或正则表达式：</translation>
    </message>
    <message>
        <source>Trailing whitespace</source>
        <translation>尾随空白</translation>
    </message>
    <message>
        <source>Unaligned</source>
        <translation>不对齐</translation>
    </message>
    <message>
        <source>Unimportant text</source>
        <translation>不重要文本</translation>
    </message>
    <message>
        <source>Unimportant text:</source>
        <translation>不重要文本：</translation>
    </message>
    <message>
        <source>Unrecognized importance rules file (expected schema %1).</source>
        <translation>无法识别的重要性规则文件（应为架构 %1）。</translation>
    </message>
    <message>
        <source>Use closeness matching</source>
        <translation>使用接近度匹配</translation>
    </message>
    <message>
        <source>Use for this view only</source>
        <translation>仅用于此视图</translation>
    </message>
    <message>
        <source>Where these settings apply</source>
        <translation>这些设置的应用范围</translation>
    </message>
    <message>
        <source>lines (default 2000)</source>
        <translation>行（默认 2000）</translation>
    </message>
    <message>
        <source> | Unimportant-text rules took too long and were left out</source>
        <translation> | 不重要文本规则耗时过长，已略过</translation>
    </message>
    <message>
        <source>Select two folders to compare</source>
        <translation>请选择两个要比较的文件夹</translation>
    </message>
    <message>
        <source>Reading directories...</source>
        <translation>正在读取目录...</translation>
    </message>
    <message>
        <source>%L1 of %L2 entry, %3 of %4</source>
        <translation>%L1 / %L2 项，%3 / %4</translation>
    </message>
    <message>
        <source>%L1 of %L2 entries, %3 of %4</source>
        <translation>%L1 / %L2 项，%3 / %4</translation>
    </message>
    <message>
        <source>%L1 of %L2 entry</source>
        <translation>%L1 / %L2 项</translation>
    </message>
    <message>
        <source>%L1 of %L2 entries</source>
        <translation>%L1 / %L2 项</translation>
    </message>
    <message>
        <source>%L1 entry</source>
        <translation>%L1 项</translation>
    </message>
    <message>
        <source>%L1 entries</source>
        <translation>%L1 项</translation>
    </message>
    <message>
        <source>binary</source>
        <translation>二进制</translation>
    </message>
    <message>
        <source>rules</source>
        <translation>规则</translation>
    </message>
    <message>
        <source>Comparing contents (%1)...</source>
        <translation>正在比较内容（%1）...</translation>
    </message>
    <message>
        <source>Browse left folder</source>
        <translation>浏览左侧文件夹</translation>
    </message>
    <message>
        <source>Browse right folder</source>
        <translation>浏览右侧文件夹</translation>
    </message>
    <message>
        <source>Copy selected items from left to right</source>
        <translation>将所选项目从左侧复制到右侧</translation>
    </message>
    <message>
        <source>Copy selected items from right to left</source>
        <translation>将所选项目从右侧复制到左侧</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>Reload folder listing</source>
        <translation>重新加载文件夹列表</translation>
    </message>
    <message>
        <source>Cancel the current comparison</source>
        <translation>取消当前比较</translation>
    </message>
    <message>
        <source>Compare actions</source>
        <translation>比较操作</translation>
    </message>
    <message>
        <source>Session settings: rules, filters, handling</source>
        <translation>会话设置：规则、过滤器、处理</translation>
    </message>
    <message>
        <source>Legend</source>
        <translation>图例</translation>
    </message>
    <message>
        <source>Color and symbol legend</source>
        <translation>颜色和符号图例</translation>
    </message>
    <message>
        <source>Expand</source>
        <translation>展开</translation>
    </message>
    <message>
        <source>Expand all subfolders</source>
        <translation>展开所有子文件夹</translation>
    </message>
    <message>
        <source>Collapse</source>
        <translation>折叠</translation>
    </message>
    <message>
        <source>Collapse all subfolders</source>
        <translation>折叠所有子文件夹</translation>
    </message>
    <message>
        <source>Filter:</source>
        <translation>过滤：</translation>
    </message>
    <message>
        <source>File name filter; wildcards * and ?; separate patterns with semicolons</source>
        <translation>文件名过滤器；可用通配符 * 和 ?；多个模式用分号分隔</translation>
    </message>
    <message>
        <source>All files (* *)</source>
        <translation>所有文件 (* *)</translation>
    </message>
    <message>
        <source>C++ source (*.cpp;*.hpp;*.c;*.h;*.cc)</source>
        <translation>C++ 源代码 (*.cpp;*.hpp;*.c;*.h;*.cc)</translation>
    </message>
    <message>
        <source>Delphi source (*.pas;*.inc;*.dfm;*.nfm;*.xfm;*.dpr;*.dpk)</source>
        <translation>Delphi 源代码 (*.pas;*.inc;*.dfm;*.nfm;*.xfm;*.dpr;*.dpk)</translation>
    </message>
    <message>
        <source>HTML source (*.htm;*.html;*.xml;*.jpg;*.gif;*.png)</source>
        <translation>HTML 源代码 (*.htm;*.html;*.xml;*.jpg;*.gif;*.png)</translation>
    </message>
    <message>
        <source>Java source (*.java;*.ji;*.jit)</source>
        <translation>Java 源代码 (*.java;*.ji;*.jit)</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>修改时间</translation>
    </message>
    <message>
        <source>%1 files, %2</source>
        <translation>%1 个文件，%2</translation>
    </message>
    <message>
        <source>%1 file, %2</source>
        <translation>%1 个文件，%2</translation>
    </message>
    <message>
        <source>Folder compare ready: drag folders from Explorer to the left/right pane.</source>
        <translation>文件夹比较已就绪：可将文件夹从资源管理器拖到左侧或右侧窗格。</translation>
    </message>
    <message>
        <source>Folder compare ready: drag folders from the file manager to the left/right pane.</source>
        <translation>文件夹比较已就绪：可将文件夹从文件管理器拖到左侧或右侧窗格。</translation>
    </message>
    <message>
        <source>Unknown; open to scan</source>
        <translation>未知；打开以扫描</translation>
    </message>
    <message>
        <source>Unknown file</source>
        <translation>未知文件</translation>
    </message>
    <message>
        <source>Unknown; scanning</source>
        <translation>未知；正在扫描</translation>
    </message>
    <message>
        <source>Contains identical files only</source>
        <translation>仅包含相同的文件</translation>
    </message>
    <message>
        <source>Identical file</source>
        <translation>相同的文件</translation>
    </message>
    <message>
        <source>Contains older files</source>
        <translation>包含较旧的文件</translation>
    </message>
    <message>
        <source>Older file</source>
        <translation>较旧的文件</translation>
    </message>
    <message>
        <source>Contains unique files</source>
        <translation>包含独有的文件</translation>
    </message>
    <message>
        <source>Unique file</source>
        <translation>独有的文件</translation>
    </message>
    <message>
        <source>Contains newer or different files</source>
        <translation>包含较新或不同的文件</translation>
    </message>
    <message>
        <source>Newer or different file</source>
        <translation>较新或不同的文件</translation>
    </message>
    <message>
        <source>Contains unique and older files</source>
        <translation>包含独有和较旧的文件</translation>
    </message>
    <message>
        <source>Contains newer/different and older files</source>
        <translation>包含较新/不同和较旧的文件</translation>
    </message>
    <message>
        <source>Contains newer/different and unique files</source>
        <translation>包含较新/不同和独有的文件</translation>
    </message>
    <message>
        <source>Contains newer/different, unique, and older files</source>
        <translation>包含较新/不同、独有和较旧的文件</translation>
    </message>
    <message>
        <source>Unique folder (one side only)</source>
        <translation>独有的文件夹（仅一侧）</translation>
    </message>
    <message>
        <source>Contains filtered files only</source>
        <translation>仅包含被过滤的文件</translation>
    </message>
    <message>
        <source>Filtered file</source>
        <translation>被过滤的文件</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Cannot be read</source>
        <translation>无法读取</translation>
    </message>
    <message>
        <source>This folder cannot be listed: %1</source>
        <translation>无法列出此文件夹的内容：%1</translation>
    </message>
    <message>
        <source>Cannot read the left file: %1</source>
        <translation>无法读取左侧文件：%1</translation>
    </message>
    <message>
        <source>Cannot read the right file: %1</source>
        <translation>无法读取右侧文件：%1</translation>
    </message>
    <message>
        <source>Ombrelayne — diff report</source>
        <translation>Ombrelayne — 差异报告</translation>
    </message>
    <message>
        <source>Ombrelayne diff report</source>
        <translation>Ombrelayne 差异报告</translation>
    </message>
    <message>
        <source>Generated at</source>
        <translation>生成时间</translation>
    </message>
    <message>
        <source>Left side</source>
        <translation>左侧</translation>
    </message>
    <message>
        <source>Right side</source>
        <translation>右侧</translation>
    </message>
    <message>
        <source>Diff summary: %1 total (added %2, removed %3, modified %4)</source>
        <translation>差异摘要：共 %1 处（新增 %2，删除 %3，修改 %4）</translation>
    </message>
    <message>
        <source>No comparison result to export</source>
        <translation>没有可导出的比较结果</translation>
    </message>
    <message>
        <source>Export diff report</source>
        <translation>导出差异报告</translation>
    </message>
    <message>
        <source>HTML (*.html)</source>
        <translation>HTML (*.html)</translation>
    </message>
    <message>
        <source>L: %1  R: %2</source>
        <translation>左: %1  右: %2</translation>
    </message>
    <message>
        <source>Invalid regular expression</source>
        <translation>无效的正则表达式</translation>
    </message>
    <message>
        <source>Folders are not supported here — use the Folder compare tab.</source>
        <translation>此处不支持文件夹 — 请使用文件夹比较标签。</translation>
    </message>
    <message>
        <source>Drop files only. Open Folder compare for folders.</source>
        <translation>请只拖放文件。比较文件夹请打开文件夹比较。</translation>
    </message>
    <message>
        <source>Ombrelayne session (*.sqsession)</source>
        <translation>Ombrelayne 会话 (*.sqsession)</translation>
    </message>
    <message>
        <source>Open session file</source>
        <translation>打开会话文件</translation>
    </message>
    <message>
        <source>Save session</source>
        <translation>保存会话</translation>
    </message>
    <message>
        <source>Session saved: %1</source>
        <translation>会话已保存：%1</translation>
    </message>
    <message>
        <source>Switch to a compare or tool tab first</source>
        <translation>请先切换到比较或工具标签页</translation>
    </message>
    <message>
        <source>Cannot determine session type for this tab</source>
        <translation>无法确定此标签页的会话类型</translation>
    </message>
    <message>
        <source>Save session file as</source>
        <translation>会话文件另存为</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>名称：</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>类型：</translation>
    </message>
    <message>
        <source>Folder compare</source>
        <translation>文件夹比较</translation>
    </message>
    <message>
        <source>Folder sync</source>
        <translation>文件夹同步</translation>
    </message>
    <message>
        <source>Text merge</source>
        <translation>文本合并</translation>
    </message>
    <message>
        <source>Hex compare</source>
        <translation>十六进制比较</translation>
    </message>
    <message>
        <source>MP3 compare</source>
        <translation>MP3 比较</translation>
    </message>
    <message>
        <source>Image compare</source>
        <translation>图片比较</translation>
    </message>
    <message>
        <source>Registry compare</source>
        <translation>注册表比较</translation>
    </message>
    <message>
        <source>Version compare</source>
        <translation>版本比较</translation>
    </message>
    <message>
        <source>Archive compare</source>
        <translation>压缩包比较</translation>
    </message>
    <message>
        <source>Checksum</source>
        <translation>校验和</translation>
    </message>
    <message>
        <source>New</source>
        <translation>新建</translation>
    </message>
    <message>
        <source>Auto-save</source>
        <translation>自动保存</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Save as...</source>
        <translation>另存为...</translation>
    </message>
    <message>
        <source>No recent session to edit</source>
        <translation>没有可编辑的最近会话</translation>
    </message>
    <message>
        <source>Edit session</source>
        <translation>编辑会话</translation>
    </message>
    <message>
        <source>Delete session</source>
        <translation>删除会话</translation>
    </message>
    <message>
        <source>Remove &quot;%1&quot; from auto-save history?</source>
        <translation>要从自动保存历史中移除“%1”吗？</translation>
    </message>
    <message>
        <source>Session removed from auto-save</source>
        <translation>已从自动保存中移除会话</translation>
    </message>
    <message>
        <source>Save workspace</source>
        <translation>保存工作区</translation>
    </message>
    <message>
        <source>Ombrelayne workspace (*.sqworkspace)</source>
        <translation>Ombrelayne 工作区 (*.sqworkspace)</translation>
    </message>
    <message>
        <source>Workspace saved: %1 (%2)</source>
        <translation>工作区已保存：%1（%2）</translation>
    </message>
    <message>
        <source>%1 open tab</source>
        <translation>%1 个打开的标签页</translation>
    </message>
    <message>
        <source>%1 open tabs</source>
        <translation>%1 个打开的标签页</translation>
    </message>
    <message>
        <source>Open workspace</source>
        <translation>打开工作区</translation>
    </message>
    <message>
        <source>Cannot open workspace file %1: %2</source>
        <translation>无法打开工作区文件 %1：%2</translation>
    </message>
    <message>
        <source>Invalid workspace file format.</source>
        <translation>工作区文件格式无效。</translation>
    </message>
    <message>
        <source>This workspace has no saved sessions.</source>
        <translation>此工作区没有已保存的会话。</translation>
    </message>
    <message>
        <source>Replace current session history with %1 session(s) from the workspace?</source>
        <translation>要用工作区中的 %1 个会话替换当前会话历史吗？</translation>
    </message>
    <message>
        <source>Open %1 session(s) from the workspace as tabs?</source>
        <translation>要将工作区中的 %1 个会话作为标签页打开吗？</translation>
    </message>
    <message>
        <source>Restore %1 saved open tab(s)?</source>
        <translation>要恢复 %1 个已保存的打开标签页吗？</translation>
    </message>
    <message>
        <source>Workspace loaded: %1</source>
        <translation>工作区已加载：%1</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>今天</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>昨天</translation>
    </message>
    <message>
        <source>Drag folders or files onto a session icon, or click a session icon to begin:</source>
        <translation>将文件夹或文件拖到会话图标上，或单击会话图标开始：</translation>
    </message>
    <message>
        <source>Swap left and right</source>
        <translation>交换左右两侧</translation>
    </message>
    <message>
        <source>First row is header</source>
        <translation>首行为表头</translation>
    </message>
    <message>
        <source>Key column:</source>
        <translation>键列：</translation>
    </message>
    <message>
        <source>None (match by row order)</source>
        <translation>无（按行顺序匹配）</translation>
    </message>
    <message>
        <source>Same: %1  |  Modified: %2  |  Left only: %3  |  Right only: %4  |  Total rows: %5</source>
        <translation>相同：%1  |  已修改：%2  |  仅左侧：%3  |  仅右侧：%4  |  总行数：%5</translation>
    </message>
    <message>
        <source>Modified header cells: %1</source>
        <translation>已修改的标题单元格：%1</translation>
    </message>
    <message>
        <source>File too large (limit %1 MB)</source>
        <translation>文件过大（上限 %1 MB）</translation>
    </message>
    <message>
        <source>Cannot read file</source>
        <translation>无法读取文件</translation>
    </message>
    <message>
        <source>— Skip</source>
        <translation>— 跳过</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>跳过</translation>
    </message>
    <message>
        <source>→ Copy to right</source>
        <translation>→ 复制到右侧</translation>
    </message>
    <message>
        <source>Copy to right</source>
        <translation>复制到右侧</translation>
    </message>
    <message>
        <source>← Copy to left</source>
        <translation>← 复制到左侧</translation>
    </message>
    <message>
        <source>Copy to left</source>
        <translation>复制到左侧</translation>
    </message>
    <message>
        <source>× Delete right</source>
        <translation>× 删除右侧</translation>
    </message>
    <message>
        <source>Delete right</source>
        <translation>删除右侧</translation>
    </message>
    <message>
        <source>× Delete left</source>
        <translation>× 删除左侧</translation>
    </message>
    <message>
        <source>Delete left</source>
        <translation>删除左侧</translation>
    </message>
    <message>
        <source>⚠ Cannot be read</source>
        <translation>⚠ 无法读取</translation>
    </message>
    <message>
        <source>Scan folders and build a sync plan</source>
        <translation>扫描文件夹并生成同步计划</translation>
    </message>
    <message>
        <source>Sync now</source>
        <translation>立即同步</translation>
    </message>
    <message>
        <source>Run sync actions</source>
        <translation>执行同步操作</translation>
    </message>
    <message>
        <source> Direction: </source>
        <translation> 方向： </translation>
    </message>
    <message>
        <source>Left → Right</source>
        <translation>左 → 右</translation>
    </message>
    <message>
        <source>Right → Left</source>
        <translation>右 → 左</translation>
    </message>
    <message>
        <source>Mirror sync</source>
        <translation>镜像同步</translation>
    </message>
    <message>
        <source>Update newer</source>
        <translation>更新较新</translation>
    </message>
    <message>
        <source> Filter: </source>
        <translation> 过滤： </translation>
    </message>
    <message>
        <source>File name filter pattern</source>
        <translation>文件名过滤模式</translation>
    </message>
    <message>
        <source>Left folder path…</source>
        <translation>左侧文件夹路径…</translation>
    </message>
    <message>
        <source>Right folder path…</source>
        <translation>右侧文件夹路径…</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>文件名</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Left size</source>
        <translation>左侧大小</translation>
    </message>
    <message>
        <source>Left time</source>
        <translation>左侧时间</translation>
    </message>
    <message>
        <source>Right size</source>
        <translation>右侧大小</translation>
    </message>
    <message>
        <source>Right time</source>
        <translation>右侧时间</translation>
    </message>
    <message>
        <source>Enter folder paths on both sides.</source>
        <translation>请输入两侧的文件夹路径。</translation>
    </message>
    <message>
        <source>Left folder does not exist: %1</source>
        <translation>左侧文件夹不存在：%1</translation>
    </message>
    <message>
        <source>Right folder does not exist: %1</source>
        <translation>右侧文件夹不存在：%1</translation>
    </message>
    <message>
        <source>Scanning folders…</source>
        <translation>正在扫描文件夹…</translation>
    </message>
    <message>
        <source>Syncing…</source>
        <translation>正在同步…</translation>
    </message>
    <message>
        <source>The folder cannot be read: %1 (%2)</source>
        <translation>无法读取文件夹：%1（%2）</translation>
    </message>
    <message>
        <source>Cancelling analysis…</source>
        <translation>正在取消分析…</translation>
    </message>
    <message>
        <source>Cancelling sync…</source>
        <translation>正在取消同步…</translation>
    </message>
    <message>
        <source>Analysis cancelled.</source>
        <translation>分析已取消。</translation>
    </message>
    <message>
        <source>Scan complete. %1 item(s) to sync.</source>
        <translation>扫描完成。%1 项需要同步。</translation>
    </message>
    <message>
        <source>Copy right: %1 | Copy left: %2 | Delete: %3 | Skip: %4 | Total: %5</source>
        <translation>复制到右侧：%1 | 复制到左侧：%2 | 删除：%3 | 跳过：%4 | 总计：%5</translation>
    </message>
    <message>
        <source>No sync actions to run.</source>
        <translation>没有需要执行的同步操作。</translation>
    </message>
    <message>
        <source>Confirm sync</source>
        <translation>确认同步</translation>
    </message>
    <message>
        <source>About to run %1 sync action(s). Continue?</source>
        <translation>即将执行 %1 个同步操作。是否继续？</translation>
    </message>
    <message>
        <source>%1 action hidden by the name filter is left out.</source>
        <translation>被名称过滤隐藏的 %1 个操作不会执行。</translation>
    </message>
    <message>
        <source>%1 actions hidden by the name filter are left out.</source>
        <translation>被名称过滤隐藏的 %1 个操作不会执行。</translation>
    </message>
    <message>
        <source>Starting sync…</source>
        <translation>开始同步…</translation>
    </message>
    <message>
        <source>  × Deleted on right: %1</source>
        <translation>  × 已删除右侧：%1</translation>
    </message>
    <message>
        <source>  × Deleted on left: %1</source>
        <translation>  × 已删除左侧：%1</translation>
    </message>
    <message>
        <source>  ✗ Copy failed: %1</source>
        <translation>  ✗ 复制失败：%1</translation>
    </message>
    <message>
        <source>  ✗ Cannot be read: %1</source>
        <translation>  ✗ 无法读取：%1</translation>
    </message>
    <message>
        <source>  ✗ Delete failed: %1</source>
        <translation>  ✗ 删除失败：%1</translation>
    </message>
    <message>
        <source>Sync cancelled: %1 done, %2 not done</source>
        <translation>同步已取消：完成 %1 项，未完成 %2 项</translation>
    </message>
    <message>
        <source>Sync cancelled: %1 done, %2 failed, %3 not done</source>
        <translation>同步已取消：完成 %1 项，失败 %2 项，未完成 %3 项</translation>
    </message>
    <message>
        <source>The cancel came after every step had finished.</source>
        <translation>取消到达时所有步骤均已完成。</translation>
    </message>
    <message>
        <source>Sync complete. Success: %1, failed: %2</source>
        <translation>同步完成。成功：%1，失败：%2</translation>
    </message>
    <message>
        <source>Sync complete. Success: %1, failed: %2, conflicts left alone: %3</source>
        <translation>同步完成。成功：%1，失败：%2，未处理的冲突：%3</translation>
    </message>
    <message>
        <source>Copies to the right: %1, copies to the left: %2, deletions: %3.</source>
        <translation>复制到右侧：%1，复制到左侧：%2，删除：%3。</translation>
    </message>
    <message>
        <source>%1 conflict is left alone.</source>
        <translation>%1 个冲突将保持不变。</translation>
    </message>
    <message>
        <source>%1 conflicts are left alone.</source>
        <translation>%1 个冲突将保持不变。</translation>
    </message>
    <message>
        <source>⚠ Conflict</source>
        <translation>⚠ 冲突</translation>
    </message>
    <message>
        <source>— In a conflict</source>
        <translation>— 处于冲突中</translation>
    </message>
    <message>
        <source>The folder %1 is in conflict: nothing in it is written or deleted.</source>
        <translation>文件夹 %1 处于冲突中：其中的内容不会被写入或删除。</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>a link</source>
        <translation>链接</translation>
    </message>
    <message>
        <source>a file</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>The left side holds %1 and the right side %2: neither replaces the other in a two-way sync.</source>
        <translation>左侧是%1，右侧是%2：双向同步中两者互不替换。</translation>
    </message>
    <message>
        <source>The source no longer exists.</source>
        <translation>源已不存在。</translation>
    </message>
    <message>
        <source>A file is in the way of the folder.</source>
        <translation>有文件占用了该文件夹的位置。</translation>
    </message>
    <message>
        <source>A folder is in the way of the file.</source>
        <translation>有文件夹占用了该文件的位置。</translation>
    </message>
    <message>
        <source>There is nothing to delete.</source>
        <translation>没有可删除的内容。</translation>
    </message>
    <message>
        <source>Its folder was deleted in this run.</source>
        <translation>其所在文件夹已在本次同步中删除。</translation>
    </message>
    <message>
        <source>The target changed since the analysis.</source>
        <translation>目标在分析之后已被更改。</translation>
    </message>
    <message>
        <source>A named pipe is in the way.</source>
        <translation>有一个命名管道挡在此处。</translation>
    </message>
    <message>
        <source>A socket is in the way.</source>
        <translation>有一个套接字挡在此处。</translation>
    </message>
    <message>
        <source>A device is in the way.</source>
        <translation>有一个设备挡在此处。</translation>
    </message>
    <message>
        <source>The target file is read-only.</source>
        <translation>目标文件为只读。</translation>
    </message>
    <message>
        <source>The folder exists on the other side.</source>
        <translation>该文件夹在另一侧存在。</translation>
    </message>
    <message>
        <source>The folder holds entries that are not to be deleted.</source>
        <translation>该文件夹包含不应删除的条目。</translation>
    </message>
    <message>
        <source>The file changed since the analysis.</source>
        <translation>文件在分析之后已被更改。</translation>
    </message>
    <message>
        <source>The folder changed since the analysis.</source>
        <translation>文件夹在分析之后已被更改。</translation>
    </message>
    <message>
        <source>Something in it changed or appeared since the analysis and was kept.</source>
        <translation>其中有内容在分析之后被更改或新出现，已予保留。</translation>
    </message>
    <message>
        <source>The source changed since the analysis.</source>
        <translation>源在分析之后已被更改。</translation>
    </message>
    <message>
        <source>The source changed while it was copied: %1</source>
        <translation>源在复制期间被更改：%1</translation>
    </message>
    <message>
        <source>Nothing was moved; the source was kept: %1</source>
        <translation>未移动任何内容，源已予保留：%1</translation>
    </message>
    <message>
        <source>It holds entries the analysis did not list, which were kept.</source>
        <translation>其中有分析未列出的条目，已予保留。</translation>
    </message>
    <message>
        <source>The folder was moved or replaced while the file was written.</source>
        <translation>写入文件期间，文件夹被移动或替换。</translation>
    </message>
    <message>
        <source>The folder %1 is no longer the folder that was analysed (moved, renamed or its link pointed elsewhere); nothing more is done in it.</source>
        <translation>文件夹 %1 已不再是分析时的文件夹（被移动、重命名或其链接指向了别处）；不再对其执行任何操作。</translation>
    </message>
    <message>
        <source>It changed or appeared since the analysis and was kept.</source>
        <translation>它在分析之后被更改或新出现，已予保留。</translation>
    </message>
    <message>
        <source>The file is read-only.</source>
        <translation>文件为只读。</translation>
    </message>
    <message>
        <source>Cannot register the Explorer context menu. Check permissions and the executable path.</source>
        <translation>无法注册资源管理器右键菜单。请检查权限和程序路径。</translation>
    </message>
    <message>
        <source>Cannot register the file manager context menu. Check permissions and the executable path.</source>
        <translation>无法注册文件管理器右键菜单。请检查权限和程序路径。</translation>
    </message>
    <message>
        <source>Registration failed</source>
        <translation>注册失败</translation>
    </message>
    <message>
        <source>Folder compare(&amp;F)</source>
        <translation>文件夹比较(&amp;F)</translation>
    </message>
    <message>
        <source>Text compare(&amp;I)</source>
        <translation>文本比较(&amp;I)</translation>
    </message>
    <message>
        <source>Text merge(&amp;E)</source>
        <translation>文本合并(&amp;E)</translation>
    </message>
    <message>
        <source>Table compare(&amp;T)</source>
        <translation>表格比较(&amp;T)</translation>
    </message>
    <message>
        <source>Hex compare(&amp;H)</source>
        <translation>十六进制比较(&amp;H)</translation>
    </message>
    <message>
        <source>Image compare(&amp;P)</source>
        <translation>图片比较(&amp;P)</translation>
    </message>
    <message>
        <source>MP3 compare(&amp;M)</source>
        <translation>MP3 比较(&amp;M)</translation>
    </message>
    <message>
        <source>Folder merge(&amp;O)</source>
        <translation>文件夹合并(&amp;O)</translation>
    </message>
    <message>
        <source>Folder sync(&amp;Y)</source>
        <translation>文件夹同步(&amp;Y)</translation>
    </message>
    <message>
        <source>Registry compare(&amp;R)</source>
        <translation>注册表比较(&amp;R)</translation>
    </message>
    <message>
        <source>Version compare(&amp;V)</source>
        <translation>版本信息比较(&amp;V)</translation>
    </message>
    <message>
        <source>Git compare(&amp;G)</source>
        <translation>Git 比较(&amp;G)</translation>
    </message>
    <message>
        <source>Archive compare(&amp;A)</source>
        <translation>压缩包比较(&amp;A)</translation>
    </message>
    <message>
        <source>Checksum(&amp;K)</source>
        <translation>校验和(&amp;K)</translation>
    </message>
    <message>
        <source>Duplicate finder(&amp;D)</source>
        <translation>重复文件查找(&amp;D)</translation>
    </message>
    <message>
        <source>Folder snapshot(&amp;N)</source>
        <translation>文件夹快照(&amp;N)</translation>
    </message>
    <message>
        <source>Environment compare(&amp;C)</source>
        <translation>环境变量比较(&amp;C)</translation>
    </message>
    <message>
        <source>Disk usage(&amp;U)</source>
        <translation>磁盘占用(&amp;U)</translation>
    </message>
    <message>
        <source>Services snapshot(&amp;S)</source>
        <translation>服务快照(&amp;S)</translation>
    </message>
    <message>
        <source>Startup items(&amp;B)</source>
        <translation>启动项(&amp;B)</translation>
    </message>
    <message>
        <source>SFTP/SSH folder compare(&amp;L)</source>
        <translation>SFTP/SSH 文件夹比较(&amp;L)</translation>
    </message>
    <message>
        <source>Session(&amp;S)</source>
        <translation>会话(&amp;S)</translation>
    </message>
    <message>
        <source>New session(&amp;N)</source>
        <translation>新建会话(&amp;N)</translation>
    </message>
    <message>
        <source>New tab(&amp;I)</source>
        <translation>新建标签页(&amp;I)</translation>
    </message>
    <message>
        <source>Save workspace as(&amp;V)...</source>
        <translation>工作区另存为(&amp;V)...</translation>
    </message>
    <message>
        <source>Open workspace(&amp;O)...</source>
        <translation>打开工作区(&amp;O)...</translation>
    </message>
    <message>
        <source>Open session file(&amp;F)...</source>
        <translation>打开会话文件(&amp;F)...</translation>
    </message>
    <message>
        <source>Save current session as(&amp;S)...</source>
        <translation>当前会话另存为(&amp;S)...</translation>
    </message>
    <message>
        <source>Close tab</source>
        <translation>关闭标签页</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>退出(&amp;X)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>编辑(&amp;E)</translation>
    </message>
    <message>
        <source>Enable editing</source>
        <translation>启用编辑</translation>
    </message>
    <message>
        <source>Undo left</source>
        <translation>撤销左侧</translation>
    </message>
    <message>
        <source>Redo left</source>
        <translation>重做左侧</translation>
    </message>
    <message>
        <source>Undo right</source>
        <translation>撤销右侧</translation>
    </message>
    <message>
        <source>Redo right</source>
        <translation>重做右侧</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>工具(&amp;T)</translation>
    </message>
    <message>
        <source>Options...</source>
        <translation>选项...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;Legend</source>
        <translation>图例(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>关于(&amp;A)</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Ombrelayne&lt;/h2&gt;&lt;p&gt;File and folder comparison for Windows.&lt;/p&gt;&lt;p&gt;Features:&lt;/p&gt;&lt;ul&gt;&lt;li&gt;Text compare with syntax highlighting&lt;/li&gt;&lt;li&gt;Folder structure and content compare&lt;/li&gt;&lt;li&gt;Binary hex compare&lt;/li&gt;&lt;li&gt;Table (CSV/TSV) compare&lt;/li&gt;&lt;li&gt;Image compare&lt;/li&gt;&lt;li&gt;Folder sync and three-way merge&lt;/li&gt;&lt;li&gt;Git, archives, SFTP/SSH&lt;/li&gt;&lt;li&gt;Registry, version info, checksums&lt;/li&gt;&lt;li&gt;Duplicates, snapshots, disk usage&lt;/li&gt;&lt;li&gt;Environment, services, startup items&lt;/li&gt;&lt;/ul&gt;</source>
        <translation>&lt;h2&gt;Ombrelayne&lt;/h2&gt;&lt;p&gt;适用于 Windows 的文件和文件夹比较工具。&lt;/p&gt;&lt;p&gt;功能：&lt;/p&gt;&lt;ul&gt;&lt;li&gt;带语法高亮的文本比较&lt;/li&gt;&lt;li&gt;文件夹结构和内容比较&lt;/li&gt;&lt;li&gt;二进制十六进制比较&lt;/li&gt;&lt;li&gt;表格（CSV/TSV）比较&lt;/li&gt;&lt;li&gt;图片比较&lt;/li&gt;&lt;li&gt;文件夹同步和三方合并&lt;/li&gt;&lt;li&gt;Git、压缩包、SFTP/SSH&lt;/li&gt;&lt;li&gt;注册表、版本信息、校验和&lt;/li&gt;&lt;li&gt;重复文件、快照、磁盘占用&lt;/li&gt;&lt;li&gt;环境变量、服务、启动项&lt;/li&gt;&lt;/ul&gt;</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>About Ombrelayne</source>
        <translation>关于 Ombrelayne</translation>
    </message>
    <message>
        <source>Restart Ombrelayne for a full language update (menus, home, new tabs).</source>
        <translation>重新启动 Ombrelayne 以完整更新语言（菜单、主页、新标签页）。</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>外观</translation>
    </message>
    <message>
        <source>Integration</source>
        <translation>集成</translation>
    </message>
    <message>
        <source>Theme, colors, and fonts</source>
        <translation>主题、颜色和字体</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>浅色</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>深色</translation>
    </message>
    <message>
        <source>Theme:</source>
        <translation>主题：</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>语言：</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>Explorer integration</source>
        <translation>资源管理器集成</translation>
    </message>
    <message>
        <source>Add Ombrelayne to Explorer context menu</source>
        <translation>将 Ombrelayne 添加到资源管理器右键菜单</translation>
    </message>
    <message>
        <source>When enabled, Explorer shows:
  · Ombrelayne: set as left side
  · Ombrelayne: set as right side
Set left on one item, then right on another to open a compare tab.
Stored under HKCU (no admin). Uncheck to remove.</source>
        <translation>启用后，资源管理器显示：
  · Ombrelayne：设为左侧
  · Ombrelayne：设为右侧
在一个项目上选择左侧，再在另一个项目上选择右侧，即可打开比较标签页。
保存在 HKCU 下（无需管理员权限）。取消勾选即可移除。</translation>
    </message>
    <message>
        <source>File manager integration</source>
        <translation>文件管理器集成</translation>
    </message>
    <message>
        <source>Add Ombrelayne to the file manager&apos;s context menu</source>
        <translation>将 Ombrelayne 添加到文件管理器右键菜单</translation>
    </message>
    <message>
        <source>When enabled, file managers that read file-manager actions show:
  · Compare as left side
  · Compare as right side
Set left on one item, then right on another to open a compare tab.
Stored in your own data folder (no admin). Uncheck to remove.</source>
        <translation>启用后，支持文件管理器操作的文件管理器显示：
  · 用 Ombrelayne 选为比较左侧
  · 用 Ombrelayne 选为比较右侧
在一个项目上选择左侧，再在另一个项目上选择右侧，即可打开比较标签页。
保存在您自己的数据文件夹中（无需管理员权限）。取消勾选即可移除。</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Path is empty</source>
        <translation>路径为空</translation>
    </message>
    <message>
        <source>Snapshot file not found: %1</source>
        <translation>找不到快照文件：%1</translation>
    </message>
    <message>
        <source>Snapshot path is not a file: %1</source>
        <translation>快照路径不是文件：%1</translation>
    </message>
    <message>
        <source>Cannot load snapshot (corrupt or not a hive file): %1</source>
        <translation>无法加载快照（文件已损坏或不是配置单元文件）：%1</translation>
    </message>
    <message>
        <source>Not a registry path or snapshot file: %1</source>
        <translation>不是注册表路径或快照文件：%1</translation>
    </message>
    <message>
        <source>Left error: %1</source>
        <translation>左侧错误：%1</translation>
    </message>
    <message>
        <source>Right error: %1</source>
        <translation>右侧错误：%1</translation>
    </message>
    <message>
        <source>Failed to read left side or cancelled</source>
        <translation>读取左侧失败或已取消</translation>
    </message>
    <message>
        <source>Failed to read right side or cancelled</source>
        <translation>读取右侧失败或已取消</translation>
    </message>
    <message>
        <source>(root)</source>
        <translation>（根）</translation>
    </message>
    <message>
        <source>(default)</source>
        <translation>（默认）</translation>
    </message>
    <message>
        <source>&lt;b&gt;Key path:&lt;/b&gt; %1&lt;br&gt;&lt;b&gt;Value name:&lt;/b&gt; %2&lt;br&gt;&lt;b&gt;Status:&lt;/b&gt; %3&lt;br&gt;&lt;br&gt;&lt;b&gt;Left:&lt;/b&gt; %4 = %5&lt;br&gt;&lt;b&gt;Right:&lt;/b&gt; %6 = %7</source>
        <translation>&lt;b&gt;键路径：&lt;/b&gt; %1&lt;br&gt;&lt;b&gt;值名称：&lt;/b&gt; %2&lt;br&gt;&lt;b&gt;状态：&lt;/b&gt; %3&lt;br&gt;&lt;br&gt;&lt;b&gt;左侧：&lt;/b&gt; %4 = %5&lt;br&gt;&lt;b&gt;右侧：&lt;/b&gt; %6 = %7</translation>
    </message>
    <message>
        <source>&lt;b&gt;Registry key:&lt;/b&gt; %1</source>
        <translation>&lt;b&gt;注册表键：&lt;/b&gt; %1</translation>
    </message>
    <message>
        <source>Export comparison results</source>
        <translation>导出比较结果</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>文本文件 (*.txt)</translation>
    </message>
    <message>
        <source>Registry comparison results</source>
        <translation>注册表比较结果</translation>
    </message>
    <message>
        <source>Left :</source>
        <translation>左侧：</translation>
    </message>
    <message>
        <source>Differences only</source>
        <translation>仅差异</translation>
    </message>
    <message>
        <source>Same only</source>
        <translation>仅相同</translation>
    </message>
    <message>
        <source>Invalid environment snapshot format</source>
        <translation>无效的环境快照格式</translation>
    </message>
    <message>
        <source>Cannot write file</source>
        <translation>无法写入文件</translation>
    </message>
    <message>
        <source>Invalid service snapshot format</source>
        <translation>无效的服务快照格式</translation>
    </message>
    <message>
        <source>Invalid startup snapshot format</source>
        <translation>无效的启动项快照格式</translation>
    </message>
    <message>
        <source>Cannot parse service list JSON</source>
        <translation>无法解析服务列表 JSON</translation>
    </message>
    <message>
        <source>No services found</source>
        <translation>未找到任何服务</translation>
    </message>
    <message>
        <source>No startup items found</source>
        <translation>未找到任何启动项</translation>
    </message>
    <message>
        <source>Cannot start %1</source>
        <translation>无法启动 %1</translation>
    </message>
    <message>
        <source>%1 timed out</source>
        <translation>%1 超时</translation>
    </message>
    <message>
        <source>Cannot open snapshot: %1 (%2)</source>
        <translation>无法打开快照：%1（%2）</translation>
    </message>
    <message>
        <source>Invalid snapshot format</source>
        <translation>无效的快照格式</translation>
    </message>
    <message>
        <source>%1 at offset %2</source>
        <translation>%1（位于偏移 %2）</translation>
    </message>
    <message>
        <source>a string was expected</source>
        <translation>此处应为字符串</translation>
    </message>
    <message>
        <source>a control character in a string</source>
        <translation>字符串中有控制字符</translation>
    </message>
    <message>
        <source>a bad escape in a string</source>
        <translation>字符串中有错误的转义</translation>
    </message>
    <message>
        <source>an unterminated string</source>
        <translation>字符串未结束</translation>
    </message>
    <message>
        <source>a bad number</source>
        <translation>错误的数字</translation>
    </message>
    <message>
        <source>an unknown word</source>
        <translation>未知的单词</translation>
    </message>
    <message>
        <source>the document is nested too deeply</source>
        <translation>文档嵌套过深</translation>
    </message>
    <message>
        <source>a comma or the end of an object or array was expected</source>
        <translation>此处应为逗号或对象、数组的结尾</translation>
    </message>
    <message>
        <source>a colon was expected</source>
        <translation>此处应为冒号</translation>
    </message>
    <message>
        <source>a value must be an object</source>
        <translation>值必须是对象</translation>
    </message>
    <message>
        <source>a value&apos;s name must be a string</source>
        <translation>值的名称必须是字符串</translation>
    </message>
    <message>
        <source>a value&apos;s type must be a number</source>
        <translation>值的类型必须是数字</translation>
    </message>
    <message>
        <source>a value&apos;s type is out of range</source>
        <translation>值的类型超出范围</translation>
    </message>
    <message>
        <source>a value&apos;s data must be base64 text</source>
        <translation>值的数据必须是 base64 文本</translation>
    </message>
    <message>
        <source>value data is not base64</source>
        <translation>值的数据不是 base64</translation>
    </message>
    <message>
        <source>a value needs a name, a type code and base64 data</source>
        <translation>值需要名称、类型代码和 base64 数据</translation>
    </message>
    <message>
        <source>a subkey must be an object</source>
        <translation>子项必须是对象</translation>
    </message>
    <message>
        <source>a key must be an object</source>
        <translation>项必须是对象</translation>
    </message>
    <message>
        <source>values must be an array</source>
        <translation>值列表必须是数组</translation>
    </message>
    <message>
        <source>subkeys must be an array</source>
        <translation>子项列表必须是数组</translation>
    </message>
    <message>
        <source>a subkey needs a name without backslashes</source>
        <translation>子项需要不含反斜杠的名称</translation>
    </message>
    <message>
        <source>not an object</source>
        <translation>不是对象</translation>
    </message>
    <message>
        <source>garbage after the document</source>
        <translation>文档之后有多余内容</translation>
    </message>
    <message>
        <source>not a hive document</source>
        <translation>不是配置单元文档</translation>
    </message>
    <message>
        <source>the hive holds no key</source>
        <translation>配置单元不含任何项</translation>
    </message>
    <message>
        <source>the roots must be an object</source>
        <translation>根必须是对象</translation>
    </message>
    <message>
        <source>Invalid snapshot format (%1)</source>
        <translation>快照格式无效（%1）</translation>
    </message>
    <message>
        <source>version %1 is not one this program reads</source>
        <translation>本程序无法读取版本 %1</translation>
    </message>
    <message>
        <source>the version is not a whole number</source>
        <translation>版本不是整数</translation>
    </message>
    <message>
        <source>the path bytes of entry %1 are not pairs of hexadecimal digits</source>
        <translation>第 %1 个条目的路径字节不是成对的十六进制数字</translation>
    </message>
    <message>
        <source>entry %1 repeats the path of entry %2</source>
        <translation>第 %1 个条目重复了第 %2 个条目的路径</translation>
    </message>
    <message>
        <source>the root is not text</source>
        <translation>根目录不是文本</translation>
    </message>
    <message>
        <source>the entries are not a list</source>
        <translation>条目不是列表</translation>
    </message>
    <message>
        <source>entry %1 is not an object</source>
        <translation>第 %1 个条目不是对象</translation>
    </message>
    <message>
        <source>entry %1 has no path</source>
        <translation>第 %1 个条目没有路径</translation>
    </message>
    <message>
        <source>the size of entry %1 is not a number of bytes</source>
        <translation>第 %1 个条目的大小不是字节数</translation>
    </message>
    <message>
        <source>the time of entry %1 is not text</source>
        <translation>第 %1 个条目的时间不是文本</translation>
    </message>
    <message>
        <source>the time of entry %1 is not a date and time</source>
        <translation>第 %1 个条目的时间不是日期和时间</translation>
    </message>
    <message>
        <source>the digest of entry %1 is not text</source>
        <translation>第 %1 个条目的摘要不是文本</translation>
    </message>
    <message>
        <source>Folder does not exist</source>
        <translation>文件夹不存在</translation>
    </message>
    <message>
        <source>Changed</source>
        <translation>已更改</translation>
    </message>
    <message>
        <source>Left only</source>
        <translation>仅左侧</translation>
    </message>
    <message>
        <source>Right only</source>
        <translation>仅右侧</translation>
    </message>
    <message>
        <source>Export snapshot ▾</source>
        <translation>导出快照 ▾</translation>
    </message>
    <message>
        <source>From left path…</source>
        <translation>从左侧路径…</translation>
    </message>
    <message>
        <source>From right path…</source>
        <translation>从右侧路径…</translation>
    </message>
    <message>
        <source>Custom path…</source>
        <translation>自定义路径…</translation>
    </message>
    <message>
        <source>Left type</source>
        <translation>左侧类型</translation>
    </message>
    <message>
        <source>Left data</source>
        <translation>左侧数据</translation>
    </message>
    <message>
        <source>Right type</source>
        <translation>右侧类型</translation>
    </message>
    <message>
        <source>Right data</source>
        <translation>右侧数据</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>捕获</translation>
    </message>
    <message>
        <source>Load…</source>
        <translation>加载…</translation>
    </message>
    <message>
        <source>Save…</source>
        <translation>保存…</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>已保存 %1</translation>
    </message>
    <message>
        <source>%1 file — %2</source>
        <translation>%1 个文件 — %2</translation>
    </message>
    <message>
        <source>%1 files — %2</source>
        <translation>%1 个文件 — %2</translation>
    </message>
    <message>
        <source>7-Zip cannot extract selected file</source>
        <translation>7-Zip 无法解压所选文件</translation>
    </message>
    <message>
        <source>7-Zip cannot read archive</source>
        <translation>7-Zip 无法读取压缩包</translation>
    </message>
    <message>
        <source>7-Zip extract failed (code %1)</source>
        <translation>7-Zip 解压失败（代码 %1）</translation>
    </message>
    <message>
        <source>7-Zip extract timed out</source>
        <translation>7-Zip 解压超时</translation>
    </message>
    <message>
        <source>7-Zip list timed out</source>
        <translation>7-Zip 列出内容超时</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>无法打开 %1：%2</translation>
    </message>
    <message>
        <source>The archive cannot be read: %1</source>
        <translation>无法读取该压缩包：%1</translation>
    </message>
    <message>
        <source>not a packed file</source>
        <translation>不是压缩文件</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>未知错误</translation>
    </message>
    <message>
        <source>Cannot extract %1: %2</source>
        <translation>无法解压 %1：%2</translation>
    </message>
    <message>
        <source>Install 7-Zip to read this kind of archive.</source>
        <translation>请安装 7-Zip 以读取此类压缩包。</translation>
    </message>
    <message>
        <source>Left out %1 member that is not a file, a folder or a link, leads outside the folder, or could not be written (with the reason): %2</source>
        <translation>已略过 %1 个成员：它既非文件、文件夹或链接，或会指向文件夹之外，或无法写入（附原因）：%2</translation>
    </message>
    <message>
        <source>Left out %1 members that are not files, folders or links, lead outside the folder, or could not be written (with the reason): %2</source>
        <translation>已略过 %1 个成员：它们既非文件、文件夹或链接，或会指向文件夹之外，或无法写入（附原因）：%2</translation>
    </message>
    <message>
        <source>Archives (*.zip *.7z *.rar *.tar *.gz *.tgz *.bz2 *.xz);;All files (*.*)</source>
        <translation>压缩包 (*.zip *.7z *.rar *.tar *.gz *.tgz *.bz2 *.xz);;所有文件 (*.*)</translation>
    </message>
    <message>
        <source>Browse archive</source>
        <translation>浏览压缩包</translation>
    </message>
    <message>
        <source>  Repository: </source>
        <translation>  仓库：</translation>
    </message>
    <message>
        <source>%1  ·  %2 change(s)</source>
        <translation>%1  ·  %2 处更改</translation>
    </message>
    <message>
        <source>%1 failed</source>
        <translation>%1 失败</translation>
    </message>
    <message>
        <source>Added</source>
        <translation>新增</translation>
    </message>
    <message>
        <source>Browse local folder</source>
        <translation>浏览本地文件夹</translation>
    </message>
    <message>
        <source>%1 and %2 are the same or one lies inside the other.</source>
        <translation>%1 与 %2 是同一位置，或一个位于另一个之内。</translation>
    </message>
    <message>
        <source>&lt;folder&gt;</source>
        <translation>&lt;文件夹&gt;</translation>
    </message>
    <message>
        <source>A file is in the way of the folder: %1</source>
        <translation>有文件占用了文件夹的位置：%1</translation>
    </message>
    <message>
        <source>A folder is in the way of the file: %1</source>
        <translation>有文件夹占用了文件的位置：%1</translation>
    </message>
    <message>
        <source>Align with other side</source>
        <translation>与另一侧对齐</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>已取消</translation>
    </message>
    <message>
        <source>Cannot create temporary directory</source>
        <translation>无法创建临时目录</translation>
    </message>
    <message>
        <source>Cannot text-compare a file that exists on only one side</source>
        <translation>仅在一侧存在的文件无法进行文本比较</translation>
    </message>
    <message>
        <source>Cannot compare</source>
        <translation>无法比较</translation>
    </message>
    <message>
        <source>Cannot extract file content from Git. Check refs and that the file exists.</source>
        <translation>无法从 Git 提取文件内容。请检查引用以及文件是否存在。</translation>
    </message>
    <message>
        <source>Cannot write temp file</source>
        <translation>无法写入临时文件</translation>
    </message>
    <message>
        <source>Cannot write temp file: %1</source>
        <translation>无法写入临时文件：%1</translation>
    </message>
    <message>
        <source>Compare finished — %1 local file(s), %2 remote file(s). Double-click a "Different size" row to fetch remote file and compare content.</source>
        <translation>比较完成 — 本地 %1 个文件，远程 %2 个文件。双击“大小不同”的行可获取远程文件并比较内容。</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Different size</source>
        <translation>大小不同</translation>
    </message>
    <message>
        <source>Bad CRC in left archive</source>
        <translation>左侧压缩包中 CRC 错误</translation>
    </message>
    <message>
        <source>Bad CRC in right archive</source>
        <translation>右侧压缩包中 CRC 错误</translation>
    </message>
    <message>
        <source>The content of %1 does not match the CRC its archive stores for it: the member is damaged</source>
        <translation>%1 的内容与压缩包为其存储的 CRC 不符：该成员已损坏</translation>
    </message>
    <message>
        <source>Extracted to temp folders and loaded — %1</source>
        <translation>已解压到临时文件夹并加载 — %1</translation>
    </message>
    <message>
        <source>Extracting %1…</source>
        <translation>正在解压 %1…</translation>
    </message>
    <message>
        <source>Extracting both archives to temporary folders…</source>
        <translation>正在将两个压缩包解压到临时文件夹…</translation>
    </message>
    <message>
        <source>Left   :</source>
        <translation>左侧：</translation>
    </message>
    <message>
        <source>Left archive only</source>
        <translation>仅左侧压缩包</translation>
    </message>
    <message>
        <source>List compare done — left %1, right %2 (double-click Same or Different size to compare file contents)</source>
        <translation>列表比较完成 — 左侧 %1，右侧 %2（双击“相同”或“大小不同”以比较文件内容）</translation>
    </message>
    <message>
        <source>Lists archive contents without extracting the whole package. Double-click a file to extract to a temp folder and open it.</source>
        <translation>列出压缩包内容而不解压整个包。双击文件可将其解压到临时文件夹并打开。</translation>
    </message>
    <message>
        <source>Lists archive members and compares path and size by default. Double-click an item to extract one member temporarily for text compare.</source>
        <translation>默认列出压缩包成员并比较路径和大小。双击条目可临时解压该成员进行文本比较。</translation>
    </message>
    <message>
        <source>Not a regular file in the archive: %1</source>
        <translation>压缩包中的此项不是普通文件：%1</translation>
    </message>
    <message>
        <source>Path in archive</source>
        <translation>压缩包内路径</translation>
    </message>
    <message>
        <source>Reading file list…</source>
        <translation>正在读取文件列表…</translation>
    </message>
    <message>
        <source>Reading left archive file list…</source>
        <translation>正在读取左侧压缩包文件列表…</translation>
    </message>
    <message>
        <source>Reading right archive file list…</source>
        <translation>正在读取右侧压缩包文件列表…</translation>
    </message>
    <message>
        <source>Refused a member path that leads outside its folder: %1</source>
        <translation>已拒绝指向文件夹之外的成员路径：%1</translation>
    </message>
    <message>
        <source>Removed %1 link that led outside the archive: %2</source>
        <translation>已移除 %1 个指向压缩包之外的链接：%2</translation>
    </message>
    <message>
        <source>Removed %1 links that led outside the archive: %2</source>
        <translation>已移除 %1 个指向压缩包之外的链接：%2</translation>
    </message>
    <message>
        <source>Right archive only</source>
        <translation>仅右侧压缩包</translation>
    </message>
    <message>
        <source>Select a supported archive format (zip, 7z, rar, tar, etc.).</source>
        <translation>请选择受支持的压缩格式（zip、7z、rar、tar 等）。</translation>
    </message>
    <message>
        <source>Select a supported archive format</source>
        <translation>请选择受支持的压缩格式</translation>
    </message>
    <message>
        <source>Select archive</source>
        <translation>选择压缩包</translation>
    </message>
    <message>
        <source>Select both left and right archives</source>
        <translation>请同时选择左侧和右侧压缩包</translation>
    </message>
    <message>
        <source>Enter host, user, and local folder</source>
        <translation>请输入主机、用户和本地文件夹</translation>
    </message>
    <message>
        <source>Extracting file content from Git…</source>
        <translation>正在从 Git 提取文件内容…</translation>
    </message>
    <message>
        <source>Failed to start %1</source>
        <translation>无法启动 %1</translation>
    </message>
    <message>
        <source>Failed to start git</source>
        <translation>无法启动 git</translation>
    </message>
    <message>
        <source>Fetching %1…</source>
        <translation>正在获取 %1…</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>Git command timed out</source>
        <translation>Git 命令超时</translation>
    </message>
    <message>
        <source>Git could not list the changes</source>
        <translation>Git 无法列出更改</translation>
    </message>
    <message>
        <source>Git executable not found (install Git and add it to PATH)</source>
        <translation>未找到 Git 可执行文件（请安装 Git 并将其加入 PATH）</translation>
    </message>
    <message>
        <source>Lists remote files via OpenSSH (ssh/scp) and compares with local. Requires ssh and scp on PATH and key-based or agent login.</source>
        <translation>通过 OpenSSH（ssh/scp）列出远程文件并与本地比较。需要 PATH 中有 ssh 和 scp，并使用密钥或代理登录。</translation>
    </message>
    <message>
        <source>Local file missing; cannot run text compare</source>
        <translation>本地文件不存在，无法进行文本比较</translation>
    </message>
    <message>
        <source>Local folder</source>
        <translation>本地文件夹</translation>
    </message>
    <message>
        <source>Local only</source>
        <translation>仅本地</translation>
    </message>
    <message>
        <source>Local path is not a folder</source>
        <translation>本地路径不是文件夹</translation>
    </message>
    <message>
        <source>Local size</source>
        <translation>本地大小</translation>
    </message>
    <message>
        <source>Modified (Git status)</source>
        <translation>已修改（Git 状态）</translation>
    </message>
    <message>
        <source>Not a valid Git ref: "%1"</source>
        <translation>不是有效的 Git 引用：“%1”</translation>
    </message>
    <message>
        <source>Not a valid Git working tree</source>
        <translation>不是有效的 Git 工作树</translation>
    </message>
    <message>
        <source>Repository folder does not exist: %1</source>
        <translation>仓库文件夹不存在：%1</translation>
    </message>
    <message>
        <source>Not a valid host name: "%1"</source>
        <translation>不是有效的主机名：“%1”</translation>
    </message>
    <message>
        <source>Not a valid user name: "%1"</source>
        <translation>不是有效的用户名：“%1”</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>路径</translation>
    </message>
    <message>
        <source>Reading changes from Git…</source>
        <translation>正在从 Git 读取更改…</translation>
    </message>
    <message>
        <source>Relative path</source>
        <translation>相对路径</translation>
    </message>
    <message>
        <source>Remote folder not found: %1</source>
        <translation>未找到远程文件夹：%1</translation>
    </message>
    <message>
        <source>Remote only</source>
        <translation>仅远程</translation>
    </message>
    <message>
        <source>Remote size</source>
        <translation>远程大小</translation>
    </message>
    <message>
        <source>Renamed</source>
        <translation>重命名</translation>
    </message>
    <message>
        <source>Renamed from %1</source>
        <translation>由 %1 重命名而来</translation>
    </message>
    <message>
        <source>Copied from %1</source>
        <translation>由 %1 复制而来</translation>
    </message>
    <message>
        <source>SFTP %1</source>
        <translation>SFTP %1</translation>
    </message>
    <message>
        <source>Scanning local and remote…</source>
        <translation>正在扫描本地和远程…</translation>
    </message>
    <message>
        <source>Select Git repository</source>
        <translation>选择 Git 仓库</translation>
    </message>
    <message>
        <source>Select a Git repository folder</source>
        <translation>请选择 Git 仓库文件夹</translation>
    </message>
    <message>
        <source>Some remote folders could not be read; the files in them are not listed.</source>
        <translation>部分远程文件夹无法读取，其中的文件未列出。</translation>
    </message>
    <message>
        <source>The host key of %1 is not in your known hosts. Ask its administrator for the key's fingerprint, then add it, for example with "ssh -p %2 %1" and accepting it after checking the fingerprint, or with "ssh-keyscan -p %2 %1 &gt;&gt; ~/.ssh/known_hosts".
%3</source>
        <translation>%1 的主机密钥不在您的已知主机列表中。请向其管理员索取密钥指纹，然后添加它，例如运行 "ssh -p %2 %1" 并在核对指纹后接受，或运行 "ssh-keyscan -p %2 %1 &gt;&gt; ~/.ssh/known_hosts"。
%3</translation>
    </message>
    <message>
        <source>This Git change is a directory — use folder compare to view it.</source>
        <translation>此 Git 更改是一个目录 — 请使用文件夹比较查看。</translation>
    </message>
    <message>
        <source>scp executable not found</source>
        <translation>未找到 scp 可执行文件</translation>
    </message>
    <message>
        <source>scp timed out</source>
        <translation>scp 超时</translation>
    </message>
    <message>
        <source>ssh executable not found</source>
        <translation>未找到 ssh 可执行文件</translation>
    </message>
    <message>
        <source>ssh failed (code %1)</source>
        <translation>ssh 失败（代码 %1）</translation>
    </message>
    <message>
        <source>ssh timed out</source>
        <translation>ssh 超时</translation>
    </message>
    <message>
        <source>Browse left</source>
        <translation>浏览左侧</translation>
    </message>
    <message>
        <source>Browse right</source>
        <translation>浏览右侧</translation>
    </message>
    <message>
        <source>Create snapshot from left…</source>
        <translation>从左侧创建快照…</translation>
    </message>
    <message>
        <source>Compute SHA-256 when creating/scanning (slower)</source>
        <translation>创建/扫描时计算 SHA-256（较慢）</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Select an item to view details. Live registry paths and .hiv snapshot files can be compared together.</source>
        <translation>选择一项以查看详细信息。实时注册表路径和 .hiv 快照文件可以相互比较。</translation>
    </message>
    <message>
        <source>Enter both paths (registry path or .hiv snapshot file)</source>
        <translation>请输入两侧路径（注册表路径或 .hiv 快照文件）</translation>
    </message>
    <message>
        <source>Reading and comparing…</source>
        <translation>正在读取并比较…</translation>
    </message>
    <message>
        <source>Cancelling…</source>
        <translation>正在取消…</translation>
    </message>
    <message>
        <source>%1: %2 same, %3 different, %4 left only, %5 right only</source>
        <translation>%1：%2 个相同，%3 个不同，%4 个仅左侧，%5 个仅右侧</translation>
    </message>
    <message>
        <source>%1 value</source>
        <translation>%1 个值</translation>
    </message>
    <message>
        <source>%1 values</source>
        <translation>%1 个值</translation>
    </message>
    <message>
        <source>Select registry snapshot (.hiv)</source>
        <translation>选择注册表快照 (.hiv)</translation>
    </message>
    <message>
        <source>Registry snapshots (*.hiv *.dat);;All files (*.*)</source>
        <translation>注册表快照 (*.hiv *.dat);;所有文件 (*.*)</translation>
    </message>
    <message>
        <source>Export snapshot</source>
        <translation>导出快照</translation>
    </message>
    <message>
        <source>Left side is already a snapshot file; no export needed.</source>
        <translation>左侧已是快照文件，无需导出。</translation>
    </message>
    <message>
        <source>Left side is not a valid registry path.</source>
        <translation>左侧不是有效的注册表路径。</translation>
    </message>
    <message>
        <source>Right side is already a snapshot file; no export needed.</source>
        <translation>右侧已是快照文件，无需导出。</translation>
    </message>
    <message>
        <source>Right side is not a valid registry path.</source>
        <translation>右侧不是有效的注册表路径。</translation>
    </message>
    <message>
        <source>Custom export path</source>
        <translation>自定义导出路径</translation>
    </message>
    <message>
        <source>Enter the registry path to snapshot, for example:
  HKCU\Software\SomeApp
  HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion

By default the subkey is exported (smallest). Full hives (HKCU/HKLM) are very large.</source>
        <translation>请输入要创建快照的注册表路径，例如：
  HKCU\Software\SomeApp
  HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion

默认导出子键（最小）。完整配置单元（HKCU/HKLM）非常大。</translation>
    </message>
    <message>
        <source>Invalid registry path format.</source>
        <translation>注册表路径格式无效。</translation>
    </message>
    <message>
        <source>Cannot change %1: its side is read-only.</source>
        <translation>无法更改 %1：该侧为只读。</translation>
    </message>
    <message>
        <source>Cannot copy to: %1</source>
        <translation>无法复制到：%1</translation>
    </message>
    <message>
        <source>Cannot copy: %1</source>
        <translation>无法复制：%1</translation>
    </message>
    <message>
        <source>Cannot create: %1</source>
        <translation>无法创建：%1</translation>
    </message>
    <message>
        <source>Cannot delete: %1</source>
        <translation>无法删除：%1</translation>
    </message>
    <message>
        <source>Cannot move to: %1</source>
        <translation>无法移动到：%1</translation>
    </message>
    <message>
        <source>Cannot move: %1</source>
        <translation>无法移动：%1</translation>
    </message>
    <message>
        <source>Cannot rename: %1</source>
        <translation>无法重命名：%1</translation>
    </message>
    <message>
        <source>Choose the item on the other side to align with:</source>
        <translation>选择要对齐的另一侧项目：</translation>
    </message>
    <message>
        <source>Confirm mirror sync</source>
        <translation>确认镜像同步</translation>
    </message>
    <message>
        <source>Continue?</source>
        <translation>是否继续？</translation>
    </message>
    <message>
        <source>Copied, but the source could not be removed: %1</source>
        <translation>已复制，但无法删除源：%1</translation>
    </message>
    <message>
        <source>Copy failed</source>
        <translation>复制失败</translation>
    </message>
    <message>
        <source>Copy to %1 side</source>
        <translation>复制到%1侧</translation>
    </message>
    <message>
        <source>Delete %1?</source>
        <translation>删除 %1？</translation>
    </message>
    <message>
        <source>Delete failed</source>
        <translation>删除失败</translation>
    </message>
    <message>
        <source>Different</source>
        <translation>不同</translation>
    </message>
    <message>
        <source>Invalid registry path: %1</source>
        <translation>无效的注册表路径：%1</translation>
    </message>
    <message>
        <source>Administrator rights required</source>
        <translation>需要管理员权限</translation>
    </message>
    <message>
        <source>Exporting registry snapshots (especially HKLM / HKU) usually requires administrator rights.
You are not running as administrator; subkeys may fail due to insufficient access.
Continue?</source>
        <translation>导出注册表快照（尤其是 HKLM / HKU）通常需要管理员权限。
当前未以管理员身份运行，部分子键可能因访问权限不足而失败。
是否继续？</translation>
    </message>
    <message>
        <source>Save registry snapshot</source>
        <translation>保存注册表快照</translation>
    </message>
    <message>
        <source>Registry snapshots (*.hiv);;All files (*.*)</source>
        <translation>注册表快照 (*.hiv);;所有文件 (*.*)</translation>
    </message>
    <message>
        <source>Export failed. Possible causes:
1. Insufficient access to the key — try running as administrator
2. Read-only destination — choose another save location
3. Protected hives (SAM/SECURITY) — require SYSTEM privileges</source>
        <translation>导出失败。可能的原因：
1. 对该键的访问权限不足 — 请尝试以管理员身份运行
2. 目标位置只读 — 请选择其他保存位置
3. 受保护的配置单元（SAM/SECURITY）— 需要 SYSTEM 权限</translation>
    </message>
    <message>
        <source>Variable</source>
        <translation>变量</translation>
    </message>
    <message>
        <source>Capture or load both sides, then click Compare.</source>
        <translation>请捕获或加载两侧，然后点击“比较”。</translation>
    </message>
    <message>
        <source>[Current environment]</source>
        <translation>[当前环境]</translation>
    </message>
    <message>
        <source>Environment snapshot (*.sqenv);;All files (*.*)</source>
        <translation>环境快照 (*.sqenv);;所有文件 (*.*)</translation>
    </message>
    <message>
        <source>Environment snapshot (*.sqenv)</source>
        <translation>环境快照 (*.sqenv)</translation>
    </message>
    <message>
        <source>Captured %1 variable</source>
        <translation>已捕获 %1 个变量</translation>
    </message>
    <message>
        <source>Captured %1 variables</source>
        <translation>已捕获 %1 个变量</translation>
    </message>
    <message>
        <source>Compare finished (%1 item)</source>
        <translation>比较完成（%1 项）</translation>
    </message>
    <message>
        <source>Compare finished (%1 items)</source>
        <translation>比较完成（%1 项）</translation>
    </message>
    <message>
        <source>Environment variables compare</source>
        <translation>环境变量比较</translation>
    </message>
    <message>
        <source>Save environment snapshot</source>
        <translation>保存环境快照</translation>
    </message>
    <message>
        <source>Save startup snapshot</source>
        <translation>保存启动项快照</translation>
    </message>
    <message>
        <source>Some startup commands hold passwords, tokens or keys, which the snapshot file holds in the clear. It is written so that only you can read it.</source>
        <translation>某些启动命令含有密码、令牌或密钥，快照文件会以明文保存它们。文件写入后只有您本人可以读取。</translation>
    </message>
    <message>
        <source>The snapshot file holds the value of every variable in the clear, passwords and tokens included. It is written so that only you can read it.</source>
        <translation>快照文件以明文保存每个变量的值，包括密码和令牌。文件将以仅您本人可读的方式写入。</translation>
    </message>
    <message>
        <source>Service name</source>
        <translation>服务名称</translation>
    </message>
    <message>
        <source>Capture or load service snapshots (systemd units, read with systemctl), then compare.</source>
        <translation>请捕获或加载服务快照（systemd 单元，通过 systemctl 读取），然后比较。</translation>
    </message>
    <message>
        <source>[Current services]</source>
        <translation>[当前服务]</translation>
    </message>
    <message>
        <source>Service snapshot (*.sqsvc);;All files (*.*)</source>
        <translation>服务快照 (*.sqsvc);;所有文件 (*.*)</translation>
    </message>
    <message>
        <source>Service snapshot (*.sqsvc)</source>
        <translation>服务快照 (*.sqsvc)</translation>
    </message>
    <message>
        <source>Captured %1 service</source>
        <translation>已捕获 %1 个服务</translation>
    </message>
    <message>
        <source>Captured %1 services</source>
        <translation>已捕获 %1 个服务</translation>
    </message>
    <message>
        <source>Services compare finished (%1 item)</source>
        <translation>服务比较完成（%1 项）</translation>
    </message>
    <message>
        <source>Services compare finished (%1 items)</source>
        <translation>服务比较完成（%1 项）</translation>
    </message>
    <message>
        <source>Services compare</source>
        <translation>服务比较</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>项目</translation>
    </message>
    <message>
        <source>Captures the autostart entries of the user ($XDG_CONFIG_HOME/autostart) and of the system ($XDG_CONFIG_DIRS/autostart).</source>
        <translation>捕获用户（$XDG_CONFIG_HOME/autostart）和系统（$XDG_CONFIG_DIRS/autostart）的自动启动项。</translation>
    </message>
    <message>
        <source>[Current startup]</source>
        <translation>[当前启动项]</translation>
    </message>
    <message>
        <source>Startup snapshot (*.sqstartup)</source>
        <translation>启动项快照 (*.sqstartup)</translation>
    </message>
    <message>
        <source>Captured %1 item</source>
        <translation>已捕获 %1 个项目</translation>
    </message>
    <message>
        <source>Captured %1 items</source>
        <translation>已捕获 %1 个项目</translation>
    </message>
    <message>
        <source>The archive holds no files</source>
        <translation>压缩包中没有文件</translation>
    </message>
    <message>
        <source>The packed content is damaged and cannot be read to its end: %1</source>
        <translation>压缩内容已损坏，无法读到末尾：%1</translation>
    </message>
    <message>
        <source>Name stored more than once</source>
        <translation>名称存储了多次</translation>
    </message>
    <message>
        <source>the archive stores this name more than once; the folder holds its last copy</source>
        <translation>压缩包中此名称存储了多次；文件夹中为其最后一份</translation>
    </message>
    <message>
        <source>its path leads outside the folder</source>
        <translation>其路径指向文件夹之外</translation>
    </message>
    <message>
        <source>a hard link to a path outside the folder</source>
        <translation>指向文件夹之外路径的硬链接</translation>
    </message>
    <message>
        <source>a device, pipe or socket, which is never made</source>
        <translation>设备、管道或套接字，从不创建</translation>
    </message>
    <message>
        <source>The folder compare is still loading; compare again when it has finished</source>
        <translation>文件夹比较仍在加载；请在其完成后再次比较</translation>
    </message>
    <message>
        <source>Done: %1 succeeded, %2 failed</source>
        <translation>完成：%1 个成功，%2 个失败</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Folder name:</source>
        <translation>文件夹名称：</translation>
    </message>
    <message>
        <source>Left modified</source>
        <translation>左侧修改时间</translation>
    </message>
    <message>
        <source>Manual alignment</source>
        <translation>手动对齐</translation>
    </message>
    <message>
        <source>Mirror failed: %1 -&gt; %2</source>
        <translation>镜像失败：%1 -&gt; %2</translation>
    </message>
    <message>
        <source>Mirror makes the destination identical to the source; extra items on the destination will be removed.</source>
        <translation>镜像会使目标与源完全相同；目标中多余的项目将被删除。</translation>
    </message>
    <message>
        <source>Mirror sync failed</source>
        <translation>镜像同步失败</translation>
    </message>
    <message>
        <source>Modified: %4</source>
        <translation>修改时间：%4</translation>
    </message>
    <message>
        <source>Move failed</source>
        <translation>移动失败</translation>
    </message>
    <message>
        <source>Moved, but the folder could not be removed: %1</source>
        <translation>已移动，但无法删除文件夹：%1</translation>
    </message>
    <message>
        <source>New folder</source>
        <translation>新建文件夹</translation>
    </message>
    <message>
        <source>New folder failed</source>
        <translation>新建文件夹失败</translation>
    </message>
    <message>
        <source>New name:</source>
        <translation>新名称：</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>No path given.</source>
        <translation>未提供路径。</translation>
    </message>
    <message>
        <source>No unique items on the other side at this level to pair with.</source>
        <translation>此层级的另一侧没有可配对的独有项目。</translation>
    </message>
    <message>
        <source>Not a valid name: %1</source>
        <translation>名称无效：%1</translation>
    </message>
    <message>
        <source>Ombrelayne folder diff report</source>
        <translation>Ombrelayne 文件夹差异报告</translation>
    </message>
    <message>
        <source>Ombrelayne — folder diff report</source>
        <translation>Ombrelayne — 文件夹差异报告</translation>
    </message>
    <message>
        <source>Operation cancelled</source>
        <translation>操作已取消</translation>
    </message>
    <message>
        <source>Path: %1</source>
        <translation>路径：%1</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>Read-only: %5</source>
        <translation>只读：%5</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message>
        <source>Rename failed</source>
        <translation>重命名失败</translation>
    </message>
    <message>
        <source>Right modified</source>
        <translation>右侧修改时间</translation>
    </message>
    <message>
        <source>Select a left-only or right-only item, then pair it with an item unique on the other side.</source>
        <translation>请选择仅左侧或仅右侧的项目，再将其与另一侧的独有项目配对。</translation>
    </message>
    <message>
        <source>Select destination folder</source>
        <translation>选择目标文件夹</translation>
    </message>
    <message>
        <source>Size: %3</source>
        <translation>大小：%3</translation>
    </message>
    <message>
        <source>The folder cannot be created: %1</source>
        <translation>无法创建文件夹：%1</translation>
    </message>
    <message>
        <source>The source no longer exists: %1</source>
        <translation>源已不存在：%1</translation>
    </message>
    <message>
        <source>The target file is read-only: %1</source>
        <translation>目标文件为只读：%1</translation>
    </message>
    <message>
        <source>Total: %1 item</source>
        <translation>共 %1 项</translation>
    </message>
    <message>
        <source>Total: %1 items</source>
        <translation>共 %1 项</translation>
    </message>
    <message>
        <source>Type: %2</source>
        <translation>类型：%2</translation>
    </message>
    <message>
        <source>Update both sides failed: %1 &lt;-&gt; %2</source>
        <translation>双向更新失败：%1 &lt;-&gt; %2</translation>
    </message>
    <message>
        <source>Update failed: %1 -&gt; %2</source>
        <translation>更新失败：%1 -&gt; %2</translation>
    </message>
    <message>
        <source>Update sync failed</source>
        <translation>更新同步失败</translation>
    </message>
    <message>
        <source>Working...</source>
        <translation>正在处理...</translation>
    </message>
    <message>
        <source>Working... %1%</source>
        <translation>正在处理... %1%</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>Snapshots are JSON (.sqsnapshot). Compare two snapshots or snapshot ↔ live folder.</source>
        <translation>快照为 JSON 格式 (.sqsnapshot)。可比较两个快照，或快照 ↔ 实际文件夹。</translation>
    </message>
    <message>
        <source>Snapshot (*.sqsnapshot);;All files (*.*)</source>
        <translation>快照 (*.sqsnapshot);;所有文件 (*.*)</translation>
    </message>
    <message>
        <source>Left folder</source>
        <translation>左侧文件夹</translation>
    </message>
    <message>
        <source>Right folder</source>
        <translation>右侧文件夹</translation>
    </message>
    <message>
        <source>Create snapshot</source>
        <translation>创建快照</translation>
    </message>
    <message>
        <source>Enter a folder path on the left to snapshot.</source>
        <translation>请在左侧输入要创建快照的文件夹路径。</translation>
    </message>
    <message>
        <source>Save snapshot</source>
        <translation>保存快照</translation>
    </message>
    <message>
        <source>Folder snapshot (*.sqsnapshot)</source>
        <translation>文件夹快照 (*.sqsnapshot)</translation>
    </message>
    <message>
        <source>Creating snapshot…</source>
        <translation>正在创建快照…</translation>
    </message>
    <message>
        <source>Snapshot saved: %1 (%2 file(s))</source>
        <translation>快照已保存：%1（%2 个文件）</translation>
    </message>
    <message>
        <source>Enter left and right paths</source>
        <translation>请输入左侧和右侧路径</translation>
    </message>
    <message>
        <source>Comparing…</source>
        <translation>正在比较…</translation>
    </message>
    <message>
        <source>Compare finished — right only %1, left only %2, changed %3, same %4</source>
        <translation>比较完成 — 仅右侧 %1，仅左侧 %2，已更改 %3，相同 %4</translation>
    </message>
    <message>
        <source>Folder snapshot compare</source>
        <translation>文件夹快照比较</translation>
    </message>
    <message>
        <source>File too large (&gt;%1 MB)</source>
        <translation>文件过大（&gt;%1 MB）</translation>
    </message>
    <message>
        <source>Cannot open file</source>
        <translation>无法打开文件</translation>
    </message>
    <message>
        <source>File does not exist</source>
        <translation>文件不存在</translation>
    </message>
    <message>
        <source>Conflict markers unreadable</source>
        <translation>冲突标记无法解析</translation>
    </message>
    <message>
        <source>Conflict %1 of %2</source>
        <translation>第 %1 个冲突，共 %2 个</translation>
    </message>
    <message>
        <source>Conflicts left: %1</source>
        <translation>剩余冲突：%1</translation>
    </message>
    <message>
        <source>Editing — %1 conflict(s) left</source>
        <translation>编辑中 — 剩余 %1 处冲突</translation>
    </message>
    <message>
        <source>Missing files</source>
        <translation>缺少文件</translation>
    </message>
    <message>
        <source>Select base, left, and right files first.</source>
        <translation>请先选择基准、左侧和右侧文件。</translation>
    </message>
    <message>
        <source>Read failed</source>
        <translation>读取失败</translation>
    </message>
    <message>
        <source>Paste refused</source>
        <translation>已拒绝粘贴</translation>
    </message>
    <message>
        <source>Cannot read base file: %1</source>
        <translation>无法读取基准文件：%1</translation>
    </message>
    <message>
        <source>Cannot read left file: %1</source>
        <translation>无法读取左侧文件：%1</translation>
    </message>
    <message>
        <source>Cannot read right file: %1</source>
        <translation>无法读取右侧文件：%1</translation>
    </message>
    <message>
        <source>The merged text has unsaved changes that this would replace. Save them first?</source>
        <translation>合并结果有未保存的修改，此操作会将其替换。是否先保存？</translation>
    </message>
    <message>
        <source>Saved (overwrite): %1</source>
        <translation>已保存（覆盖）：%1</translation>
    </message>
    <message>
        <source>Saved: %1</source>
        <translation>已保存：%1</translation>
    </message>
    <message>
        <source>%1 is the base file of this merge. Overwrite it with the merged text?</source>
        <translation>%1 是本次合并的基准文件。要用合并结果覆盖它吗？</translation>
    </message>
    <message>
        <source>%1 is the left branch file of this merge. Overwrite it with the merged text?</source>
        <translation>%1 是本次合并的左分支文件。要用合并结果覆盖它吗？</translation>
    </message>
    <message>
        <source>%1 is the right branch file of this merge. Overwrite it with the merged text?</source>
        <translation>%1 是本次合并的右分支文件。要用合并结果覆盖它吗？</translation>
    </message>
    <message>
        <source>%1 already exists. Replace it?</source>
        <translation>%1 已存在。要替换它吗？</translation>
    </message>
    <message>
        <source>Confirm overwrite</source>
        <translation>确认覆盖</translation>
    </message>
    <message>
        <source>The merged text still holds conflict marker lines that do not form complete blocks:
%1
Write them into the file as they are?</source>
        <translation>合并结果中仍有无法构成完整冲突块的冲突标记行：
%1
要将它们原样写入文件吗？</translation>
    </message>
    <message>
        <source>Save merge as</source>
        <translation>合并结果另存为</translation>
    </message>
    <message>
        <source>Save merge</source>
        <translation>保存合并结果</translation>
    </message>
    <message>
        <source>Base</source>
        <translation>基准</translation>
    </message>
    <message>
        <source>Left branch</source>
        <translation>左分支</translation>
    </message>
    <message>
        <source>Right branch</source>
        <translation>右分支</translation>
    </message>
    <message>
        <source>Left branch (read-only)</source>
        <translation>左分支（只读）</translation>
    </message>
    <message>
        <source>Merged (editable)</source>
        <translation>合并结果（可编辑）</translation>
    </message>
    <message>
        <source>Right branch (read-only)</source>
        <translation>右分支（只读）</translation>
    </message>
    <message>
        <source>Drop or browse file...</source>
        <translation>拖放或浏览文件...</translation>
    </message>
    <message>
        <source>Three-way merge</source>
        <translation>三方合并</translation>
    </message>
    <message>
        <source>Swap L/R</source>
        <translation>交换左右</translation>
    </message>
    <message>
        <source>Prev</source>
        <translation>上一个</translation>
    </message>
    <message>
        <source>Previous conflict</source>
        <translation>上一个冲突</translation>
    </message>
    <message>
        <source>Next conflict</source>
        <translation>下一个冲突</translation>
    </message>
    <message>
        <source>Take left</source>
        <translation>取左侧</translation>
    </message>
    <message>
        <source>Take base</source>
        <translation>取基准</translation>
    </message>
    <message>
        <source>Take right</source>
        <translation>取右侧</translation>
    </message>
    <message>
        <source>All L</source>
        <translation>全取左</translation>
    </message>
    <message>
        <source>Take all left</source>
        <translation>全部取左侧</translation>
    </message>
    <message>
        <source>All R</source>
        <translation>全取右</translation>
    </message>
    <message>
        <source>Take all right</source>
        <translation>全部取右侧</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>另存为</translation>
    </message>
    <message>
        <source>Select base file</source>
        <translation>选择基准文件</translation>
    </message>
    <message>
        <source>Select left branch file</source>
        <translation>选择左分支文件</translation>
    </message>
    <message>
        <source>Select right branch file</source>
        <translation>选择右分支文件</translation>
    </message>
    <message>
        <source>Dropped %1 file(s); need base, left, and right to merge.</source>
        <translation>已拖放 %1 个文件；合并需要基准、左侧和右侧文件。</translation>
    </message>
    <message>
        <source>Base folder:</source>
        <translation>基准文件夹：</translation>
    </message>
    <message>
        <source>Common ancestor / base version…</source>
        <translation>共同祖先 / 基准版本…</translation>
    </message>
    <message>
        <source>Left (mine):</source>
        <translation>左侧（我的）：</translation>
    </message>
    <message>
        <source>Local modified version…</source>
        <translation>本地修改版本…</translation>
    </message>
    <message>
        <source>Right (theirs):</source>
        <translation>右侧（他人的）：</translation>
    </message>
    <message>
        <source>Remote modified version…</source>
        <translation>远程修改版本…</translation>
    </message>
    <message>
        <source>Merge to...</source>
        <translation>合并到...</translation>
    </message>
    <message>
        <source>Conflicts only</source>
        <translation>仅冲突</translation>
    </message>
    <message>
        <source>Added only</source>
        <translation>仅新增</translation>
    </message>
    <message>
        <source>Deleted only</source>
        <translation>仅删除</translation>
    </message>
    <message>
        <source>File path</source>
        <translation>文件路径</translation>
    </message>
    <message>
        <source>Base size</source>
        <translation>基准大小</translation>
    </message>
    <message>
        <source>Select base folder</source>
        <translation>选择基准文件夹</translation>
    </message>
    <message>
        <source>Enter paths for all three folders</source>
        <translation>请输入全部三个文件夹的路径</translation>
    </message>
    <message>
        <source>%1 file(s), %2 changed, %3 conflict(s)</source>
        <translation>%1 个文件，%2 个变更，%3 个冲突</translation>
    </message>
    <message>
        <source>Three-way merge: %1</source>
        <translation>三方合并：%1</translation>
    </message>
    <message>
        <source>The output folder must not be one of the compared folders, lie inside one or contain one:
%1</source>
        <translation>输出文件夹不能是被比较的文件夹之一，也不能位于其中或包含其中之一：
%1</translation>
    </message>
    <message>
        <source>The output folder is not empty: what it holds stays, beside the merged files, unless a merged file of the same name replaces it.
Write the merged files into it anyway?</source>
        <translation>输出文件夹不为空：其中已有的内容会保留在合并后的文件旁边，除非被同名的合并文件替换。
仍要将合并后的文件写入其中吗？</translation>
    </message>
    <message>
        <source>Merging…</source>
        <translation>正在合并…</translation>
    </message>
    <message>
        <source>Merging… %1%</source>
        <translation>正在合并… %1%</translation>
    </message>
    <message>
        <source>Merge cancelled: %1</source>
        <translation>合并已取消：%1</translation>
    </message>
    <message>
        <source>the mask is empty</source>
        <translation>掩码为空</translation>
    </message>
    <message>
        <source>the mask is longer than %1 characters</source>
        <translation>掩码超过 %1 个字符</translation>
    </message>
    <message>
        <source>the range %1 is reversed</source>
        <translation>范围 %1 的顺序颠倒</translation>
    </message>
    <message>
        <source>a &quot;[&quot; is not closed</source>
        <translation>“[” 未闭合</translation>
    </message>
    <message>
        <source> KB</source>
        <translation> KB</translation>
    </message>
    <message>
        <source>Any</source>
        <translation>任意</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>启用</translation>
    </message>
    <message>
        <source>Masks not used: %1</source>
        <translation>未使用的掩码：%1</translation>
    </message>
    <message>
        <source>Advanced filters</source>
        <translation>高级筛选</translation>
    </message>
    <message>
        <source>File size range</source>
        <translation>文件大小范围</translation>
    </message>
    <message>
        <source>Min:</source>
        <translation>最小：</translation>
    </message>
    <message>
        <source>Max:</source>
        <translation>最大：</translation>
    </message>
    <message>
        <source>Modified date range</source>
        <translation>修改日期范围</translation>
    </message>
    <message>
        <source>From:</source>
        <translation>从：</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>到：</translation>
    </message>
    <message>
        <source>Clear filters</source>
        <translation>清除筛选</translation>
    </message>
    <message>
        <source>Session settings — folder compare</source>
        <translation>会话设置 — 文件夹比较</translation>
    </message>
    <message>
        <source>Spec</source>
        <translation>规格</translation>
    </message>
    <message>
        <source>Handling</source>
        <translation>处理</translation>
    </message>
    <message>
        <source>Name filters</source>
        <translation>名称筛选</translation>
    </message>
    <message>
        <source>Other filters</source>
        <translation>其他筛选</translation>
    </message>
    <message>
        <source>Misc</source>
        <translation>杂项</translation>
    </message>
    <message>
        <source>Only for this view</source>
        <translation>仅用于此视图</translation>
    </message>
    <message>
        <source>Left folder (L):</source>
        <translation>左侧文件夹(L)：</translation>
    </message>
    <message>
        <source>Read-only (I)</source>
        <translation>只读(I)</translation>
    </message>
    <message>
        <source>More commands</source>
        <translation>更多命令</translation>
    </message>
    <message>
        <source>Read-only (O)</source>
        <translation>只读(O)</translation>
    </message>
    <message>
        <source>Right folder (R):</source>
        <translation>右侧文件夹(R)：</translation>
    </message>
    <message>
        <source>Description (E):</source>
        <translation>描述(E)：</translation>
    </message>
    <message>
        <source>Alignment overrides (G):</source>
        <translation>对齐覆盖(G)：</translation>
    </message>
    <message>
        <source>Enabled file formats (F):</source>
        <translation>启用的文件格式(F)：</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>掩码</translation>
    </message>
    <message>
        <source>Alignment override</source>
        <translation>对齐覆盖</translation>
    </message>
    <message>
        <source>Left file mask:</source>
        <translation>左侧文件掩码：</translation>
    </message>
    <message>
        <source>Right file mask:</source>
        <translation>右侧文件掩码：</translation>
    </message>
    <message>
        <source>Load a built-in folder compare preset</source>
        <translation>载入内置的文件夹比较预设</translation>
    </message>
    <message>
        <source>Compare basis (B):</source>
        <translation>比较依据(B)：</translation>
    </message>
    <message>
        <source>Modified date and size (D)</source>
        <translation>修改日期和大小(D)</translation>
    </message>
    <message>
        <source>CRC compare (C)</source>
        <translation>CRC 比较(C)</translation>
    </message>
    <message>
        <source>Time tolerance (T):</source>
        <translation>时间容差(T)：</translation>
    </message>
    <message>
        <source> sec</source>
        <translation> 秒</translation>
    </message>
    <message>
        <source>Treat modification times within this range as equal</source>
        <translation>此范围内的修改时间视为相同</translation>
    </message>
    <message>
        <source>Include files (I):</source>
        <translation>包含文件(I)：</translation>
    </message>
    <message>
        <source>Exclude files (L):</source>
        <translation>排除文件(L)：</translation>
    </message>
    <message>
        <source>Include folders (O):</source>
        <translation>包含文件夹(O)：</translation>
    </message>
    <message>
        <source>Exclude folders (E):</source>
        <translation>排除文件夹(E)：</translation>
    </message>
    <message>
        <source>Clear (C)</source>
        <translation>清除(C)</translation>
    </message>
    <message>
        <source>Clear all filter lists (no restrictions)</source>
        <translation>清空所有筛选列表（不作限制）</translation>
    </message>
    <message>
        <source>Add to preset (P)...</source>
        <translation>添加到预设(P)...</translation>
    </message>
    <message>
        <source>Add exclusion rule</source>
        <translation>添加排除规则</translation>
    </message>
    <message>
        <source>Delete selected rules</source>
        <translation>删除所选规则</translation>
    </message>
    <message>
        <source>Exclude protected OS files (recommended) (Y)</source>
        <translation>排除受保护的操作系统文件（推荐）(Y)</translation>
    </message>
    <message>
        <source>Wildcard masks (semicolon-separated):</source>
        <translation>通配符掩码（以分号分隔）：</translation>
    </message>
    <message>
        <source>Show action log panel (L)</source>
        <translation>显示操作日志面板(L)</translation>
    </message>
    <message>
        <source>Show filter bar (F)</source>
        <translation>显示筛选栏(F)</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>打开文件夹</translation>
    </message>
    <message>
        <source>Open subfolders</source>
        <translation>打开子文件夹</translation>
    </message>
    <message>
        <source>Close subfolders</source>
        <translation>关闭子文件夹</translation>
    </message>
    <message>
        <source>Set as base folder (&amp;B)</source>
        <translation>设为基准文件夹(&amp;B)</translation>
    </message>
    <message>
        <source>Set as base on other side (&amp;H)</source>
        <translation>在另一侧设为基准(&amp;H)</translation>
    </message>
    <message>
        <source>Open in new view (&amp;O)</source>
        <translation>在新视图中打开(&amp;O)</translation>
    </message>
    <message>
        <source>Open with (&amp;W)</source>
        <translation>打开方式(&amp;W)</translation>
    </message>
    <message>
        <source>System default</source>
        <translation>系统默认</translation>
    </message>
    <message>
        <source>Notepad</source>
        <translation>记事本</translation>
    </message>
    <message>
        <source>WordPad</source>
        <translation>写字板</translation>
    </message>
    <message>
        <source>Text editor</source>
        <translation>文本编辑器</translation>
    </message>
    <message>
        <source>Compare...</source>
        <translation>比较...</translation>
    </message>
    <message>
        <source>Alignment (&amp;L)...</source>
        <translation>对齐(&amp;L)...</translation>
    </message>
    <message>
        <source>Pair left-only or right-only items with a unique item on the other side</source>
        <translation>将仅左侧或仅右侧的项目与另一侧的唯一项目配对</translation>
    </message>
    <message>
        <source>Compare contents (&amp;C)...</source>
        <translation>比较内容(&amp;C)...</translation>
    </message>
    <message>
        <source>Copy to %1 side (&amp;V)...</source>
        <translation>复制到%1侧(&amp;V)...</translation>
    </message>
    <message>
        <source>Move to %1 side (&amp;M)...</source>
        <translation>移动到%1侧(&amp;M)...</translation>
    </message>
    <message>
        <source>Copy to folder (&amp;F)...</source>
        <translation>复制到文件夹(&amp;F)...</translation>
    </message>
    <message>
        <source>Move to folder (&amp;U)...</source>
        <translation>移动到文件夹(&amp;U)...</translation>
    </message>
    <message>
        <source>Delete (&amp;D)...</source>
        <translation>删除(&amp;D)...</translation>
    </message>
    <message>
        <source>Rename (&amp;R)</source>
        <translation>重命名(&amp;R)</translation>
    </message>
    <message>
        <source>Properties (&amp;A)...</source>
        <translation>属性(&amp;A)...</translation>
    </message>
    <message>
        <source>Accept (&amp;T)...</source>
        <translation>接受(&amp;T)...</translation>
    </message>
    <message>
        <source>Exclude (&amp;E)</source>
        <translation>排除(&amp;E)</translation>
    </message>
    <message>
        <source>New folder (&amp;N)...</source>
        <translation>新建文件夹(&amp;N)...</translation>
    </message>
    <message>
        <source>Copy file path (&amp;I)</source>
        <translation>复制文件路径(&amp;I)</translation>
    </message>
    <message>
        <source>Ignored (&amp;G)</source>
        <translation>已忽略(&amp;G)</translation>
    </message>
    <message>
        <source>Refresh selection (&amp;S)</source>
        <translation>刷新所选(&amp;S)</translation>
    </message>
    <message>
        <source>Synchronize (&amp;Z)</source>
        <translation>同步(&amp;Z)</translation>
    </message>
    <message>
        <source>Update %1 side (&amp;R)...</source>
        <translation>更新%1侧(&amp;R)...</translation>
    </message>
    <message>
        <source>Update %1 side (&amp;L)...</source>
        <translation>更新%1侧(&amp;L)...</translation>
    </message>
    <message>
        <source>Update both sides (&amp;B)...</source>
        <translation>更新两侧(&amp;B)...</translation>
    </message>
    <message>
        <source>Mirror to %1 side (&amp;G)...</source>
        <translation>镜像到%1侧(&amp;G)...</translation>
    </message>
    <message>
        <source>Mirror to %1 side (&amp;F)...</source>
        <translation>镜像到%1侧(&amp;F)...</translation>
    </message>
    <message>
        <source>Explorer (&amp;X)</source>
        <translation>资源管理器(&amp;X)</translation>
    </message>
    <message>
        <source>File manager (&amp;X)</source>
        <translation>文件管理器(&amp;X)</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>浏览</translation>
    </message>
    <message>
        <source>Show in Explorer</source>
        <translation>在资源管理器中显示</translation>
    </message>
    <message>
        <source>Show in file manager</source>
        <translation>在文件管理器中显示</translation>
    </message>
    <message>
        <source>Export HTML report...</source>
        <translation>导出 HTML 报告...</translation>
    </message>
    <message>
        <source>Open with</source>
        <translation>打开方式</translation>
    </message>
    <message>
        <source>%1 is a program: opening it runs it. Run it?</source>
        <translation>%1 是一个程序：打开它就会运行它。要运行吗？</translation>
    </message>
    <message>
        <source>Advanced...</source>
        <translation>高级...</translation>
    </message>
    <message>
        <source>Filter by file size and modification date</source>
        <translation>按文件大小和修改日期筛选</translation>
    </message>
    <message>
        <source>Filters</source>
        <translation>筛选</translation>
    </message>
    <message>
        <source>Include and exclude masks of this session</source>
        <translation>此会话的包含和排除掩码</translation>
    </message>
    <message>
        <source>Merging...</source>
        <translation>正在合并...</translation>
    </message>
    <message>
        <source>Writing the report...</source>
        <translation>正在写入报告...</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>权限不足</translation>
    </message>
    <message>
        <source>Unknown session type &quot;%1&quot;: this version cannot open it.</source>
        <translation>未知的会话类型“%1”：此版本无法打开它。</translation>
    </message>
    <message>
        <source>Start the program from a desktop session, over ssh with X forwarding (ssh -X), or in a virtual display (xvfb-run -a).</source>
        <translation>请在桌面会话中、通过带 X 转发的 ssh（ssh -X）或在虚拟显示器中（xvfb-run -a）启动本程序。</translation>
    </message>
    <message>
        <source>There is no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set).</source>
        <translation>没有可显示窗口的显示器（DISPLAY 和 WAYLAND_DISPLAY 均未设置）。</translation>
    </message>
    <message>
        <source>The display %1 cannot be reached.</source>
        <translation>无法连接到显示器 %1。</translation>
    </message>
    <message>
        <source>Settings not saved</source>
        <translation>设置未保存</translation>
    </message>
    <message>
        <source>The settings were not saved: %1 is damaged.</source>
        <translation>设置未保存：%1 已损坏。</translation>
    </message>
    <message>
        <source>The settings were not saved: %1 cannot be written.</source>
        <translation>设置未保存：无法写入 %1。</translation>
    </message>
    <message>
        <source>%1 is damaged (%2). What could be read of it is used; it could not be copied aside: %3.</source>
        <translation>%1 已损坏（%2）。已使用其中可读取的内容；无法将其另存一份：%3。</translation>
    </message>
    <message>
        <source>%1 is damaged (%2). What could be read of it is used, and the file as it was is kept as %3.</source>
        <translation>%1 已损坏（%2）。已使用其中可读取的内容，原文件保留为 %3。</translation>
    </message>
    <message>
        <source>its &quot;%1&quot; is not a version this program reads</source>
        <translation>其“%1”不是本程序能读取的版本</translation>
    </message>
    <message>
        <source>its &quot;%1&quot; is not a whole number</source>
        <translation>其“%1”不是整数</translation>
    </message>
    <message>
        <source>its &quot;%1&quot; is not a list</source>
        <translation>其“%1”不是列表</translation>
    </message>
    <message>
        <source>open tab %1</source>
        <translation>打开的标签页 %1</translation>
    </message>
    <message>
        <source>saved session %1</source>
        <translation>保存的会话 %1</translation>
    </message>
    <message>
        <source>%1 is not a record</source>
        <translation>%1 不是一条记录</translation>
    </message>
    <message>
        <source>%1: its &quot;%2&quot; is not a whole number</source>
        <translation>%1：其“%2”不是整数</translation>
    </message>
    <message>
        <source>%1 more</source>
        <translation>另有 %1 处</translation>
    </message>
    <message>
        <source>it is empty</source>
        <translation>文件为空</translation>
    </message>
    <message>
        <source>it does not read as JSON from byte %1 on</source>
        <translation>从第 %1 字节起无法按 JSON 读取</translation>
    </message>
    <message>
        <source>it holds no JSON object</source>
        <translation>其中没有 JSON 对象</translation>
    </message>
    <message>
        <source>it holds zero bytes</source>
        <translation>其中含有零字节</translation>
    </message>
    <message>
        <source>line %1 is not a group name</source>
        <translation>第 %1 行不是分组名</translation>
    </message>
    <message>
        <source>line %1 is not a setting</source>
        <translation>第 %1 行不是设置项</translation>
    </message>
    <message>
        <source>its theme (%1) is neither 0 nor 1</source>
        <translation>其主题值（%1）既不是 0 也不是 1</translation>
    </message>
    <message>
        <source>the count of its session history is missing; %1 entry was read</source>
        <translation>其会话历史缺少条目数；已读取 %1 个条目</translation>
    </message>
    <message>
        <source>the count of its session history is missing; %1 entries were read</source>
        <translation>其会话历史缺少条目数；已读取 %1 个条目</translation>
    </message>
    <message>
        <source>the count of its session history (%2) is not a number of entries; %1 entry was read</source>
        <translation>其会话历史的条目数（%2）不是有效的条目数；已读取 %1 个条目</translation>
    </message>
    <message>
        <source>the count of its session history (%2) is not a number of entries; %1 entries were read</source>
        <translation>其会话历史的条目数（%2）不是有效的条目数；已读取 %1 个条目</translation>
    </message>
    <message>
        <source>its session history counts %1 where %2</source>
        <translation>其会话历史记为 %1，%2</translation>
    </message>
    <message>
        <source>%1 is there; that one was read</source>
        <translation>实际有 %1 个；已读取这一个</translation>
    </message>
    <message>
        <source>%1 are there; those %1 were read</source>
        <translation>实际有 %1 个；已读取这 %1 个</translation>
    </message>
    <message>
        <source>The running window does not answer; this start opens a window of its own.</source>
        <translation>正在运行的窗口没有响应；本次启动将打开自己的窗口。</translation>
    </message>
    <message>
        <source>File on one side, link on the other</source>
        <translation>一侧为文件，另一侧为链接</translation>
    </message>
    <message>
        <source>Links to different targets</source>
        <translation>链接指向不同的目标</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>(no name)</source>
        <translation>（无名称）</translation>
    </message>
    <message>
        <source>not a saved tab</source>
        <translation>不是保存的标签页</translation>
    </message>
    <message>
        <source>unknown session type &quot;%1&quot;</source>
        <translation>未知的会话类型“%1”</translation>
    </message>
    <message>
        <source>no left path</source>
        <translation>缺少左侧路径</translation>
    </message>
    <message>
        <source>no base path</source>
        <translation>缺少基准路径</translation>
    </message>
    <message>
        <source>%2 of %1 saved tab could not be restored:</source>
        <translation>%1 个保存的标签页中有 %2 个无法恢复：</translation>
    </message>
    <message>
        <source>%2 of %1 saved tabs could not be restored:</source>
        <translation>%1 个保存的标签页中有 %2 个无法恢复：</translation>
    </message>
    <message>
        <source>Filled in from the session file, not started. Press %1 to run it.</source>
        <translation>已从会话文件填入，尚未运行。请按“%1”运行。</translation>
    </message>
    <message>
        <source>A folder is in the way of the link.</source>
        <translation>有一个文件夹挡住了该链接。</translation>
    </message>
    <message>
        <source>Cannot change %1: it lies in a folder reached through the link %2.</source>
        <translation>无法更改 %1：它位于经由链接 %2 到达的文件夹中。</translation>
    </message>
    <message>
        <source>It lies behind the link %1, which is copied or deleted as one entry.</source>
        <translation>它位于链接 %1 之后，该链接作为一个条目整体复制或删除。</translation>
    </message>
    <message>
        <source>It lies in a folder reached through the link %1: nothing is written or deleted there.</source>
        <translation>它位于经由链接 %1 到达的文件夹中：不会在那里写入或删除任何内容。</translation>
    </message>
    <message>
        <source>It lies in a folder reached through the link %1: nothing is written there.</source>
        <translation>它位于经由链接 %1 到达的文件夹中：不会在那里写入任何内容。</translation>
    </message>
    <message>
        <source>Not a file, a folder or a link.</source>
        <translation>不是文件、文件夹或链接。</translation>
    </message>
    <message>
        <source>Not a file, a folder or a link: %1</source>
        <translation>不是文件、文件夹或链接：%1</translation>
    </message>
    <message>
        <source>Not a folder: %1</source>
        <translation>不是文件夹：%1</translation>
    </message>
    <message>
        <source>Not everything in the folder could be deleted: %1</source>
        <translation>文件夹中的内容未能全部删除：%1</translation>
    </message>
    <message>
        <source>The link %1 is copied or deleted as one entry; nothing is written or deleted in the folder it leads to.</source>
        <translation>链接 %1 作为一个条目整体复制或删除；不会在它指向的文件夹中写入或删除任何内容。</translation>
    </message>
    <message>
        <source>The link changed while it was read.</source>
        <translation>读取链接时链接已更改。</translation>
    </message>
    <message>
        <source>The source is no longer a link.</source>
        <translation>源已不再是链接。</translation>
    </message>
    <message>
        <source>— Behind a link</source>
        <translation>— 位于链接之后</translation>
    </message>
    <message>
        <source>Conflict markers do not match: %1 (line %2)</source>
        <translation>冲突标记不匹配：%1 (第 %2 行)</translation>
    </message>
    <message>
        <source>nested left conflict marker</source>
        <translation>嵌套的左冲突标记</translation>
    </message>
    <message>
        <source>closing marker too early (no ======= in between)</source>
        <translation>过早的结束标记（没有中部 =======）</translation>
    </message>
    <message>
        <source>marker not allowed in the base section</source>
        <translation>在基段中遇到非法标记</translation>
    </message>
    <message>
        <source>closing marker too early (the ======= was skipped)</source>
        <translation>过早的结束标记（跳过中部 =======）</translation>
    </message>
    <message>
        <source>nested marker in the right section</source>
        <translation>右段内出现嵌套标记</translation>
    </message>
    <message>
        <source>Conflict markers not closed (&gt;&gt;&gt;&gt;&gt;&gt;&gt; RIGHT is missing)</source>
        <translation>冲突标记未闭合（缺少 &gt;&gt;&gt;&gt;&gt;&gt;&gt; RIGHT）</translation>
    </message>
    <message>
        <source>Unresolved conflicts</source>
        <translation>仍有未解决的冲突</translation>
    </message>
    <message>
        <source>%1 conflict block will be written into the file with its markers. Overwrite anyway?</source>
        <translation>还有 %1 处冲突标记会被写入文件，确认覆盖保存？</translation>
    </message>
    <message>
        <source>%1 conflict blocks will be written into the file with their markers. Overwrite anyway?</source>
        <translation>还有 %1 处冲突标记会被写入文件，确认覆盖保存？</translation>
    </message>
    <message>
        <source>Save merge result as</source>
        <translation>另存合并结果</translation>
    </message>
    <message>
        <source>Text files (%1)</source>
        <translation>文本文件 (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>所有文件 (*)</translation>
    </message>
    <message>
        <source>%1 unresolved conflict</source>
        <translation>仍有 %1 处未解决的冲突</translation>
    </message>
    <message>
        <source>%1 unresolved conflicts</source>
        <translation>仍有 %1 处未解决的冲突</translation>
    </message>
    <message>
        <source>%1 conflict is unresolved (its &lt;&lt;&lt;&lt;&lt;&lt;&lt; / ======= / &gt;&gt;&gt;&gt;&gt;&gt;&gt; markers are written too).
Save anyway?</source>
        <translation>还有 %1 处冲突未解决（&lt;&lt;&lt;&lt;&lt;&lt;&lt; / ======= / &gt;&gt;&gt;&gt;&gt;&gt;&gt; 标记会一起写入）。
确认强制保存？</translation>
    </message>
    <message>
        <source>%1 conflicts are unresolved (their &lt;&lt;&lt;&lt;&lt;&lt;&lt; / ======= / &gt;&gt;&gt;&gt;&gt;&gt;&gt; markers are written too).
Save anyway?</source>
        <translation>还有 %1 处冲突未解决（&lt;&lt;&lt;&lt;&lt;&lt;&lt; / ======= / &gt;&gt;&gt;&gt;&gt;&gt;&gt; 标记会一起写入）。
确认强制保存？</translation>
    </message>
    <message>
        <source>%1 conflict still unresolved</source>
        <translation>还有 %1 处冲突未解决</translation>
    </message>
    <message>
        <source>%1 conflicts still unresolved</source>
        <translation>还有 %1 处冲突未解决</translation>
    </message>
    <message>
        <source>All conflicts resolved; ready to save</source>
        <translation>所有冲突已解决，可保存</translation>
    </message>
    <message>
        <source>No merge has run yet</source>
        <translation>尚未运行合并</translation>
    </message>
    <message>
        <source>Take a section</source>
        <translation>取用冲突段</translation>
    </message>
    <message>
        <source>Put the cursor inside a conflict block to take one of its sections.</source>
        <translation>请将光标放在冲突块内，再取用其中一段。</translation>
    </message>
    <message>
        <source>Click Merge to start.
Conflict blocks use diff3 markers (left/base/right); edit in place or use the Left, Base and Right buttons above.</source>
        <translation>点击“合并”开始。
冲突块使用 diff3 标记（左/基准/右）；可直接编辑，或使用上方的“左侧”“基准”“右侧”按钮。</translation>
    </message>
    <message>
        <source>[Base file preview: %1]</source>
        <translation>【基准文件预览: %1】</translation>
    </message>
    <message>
        <source>The largest difference allowed in each colour channel, in 8-bit steps (0 to 255). Images of 16 bits a channel are compared at that depth, one step being 257 of theirs, so at 0 any difference counts. 6 to 8 evens out the colour drift of a JPEG saved again.</source>
        <translation>每个颜色通道允许的最大差值，以 8 位的级数计（0 到 255）。每通道 16 位的图像按其自身位深比较，一级相当于其 257 级，因此为 0 时任何差异都会计入。JPEG 重新保存造成的偏色，设为 6 到 8 即可抹平。</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.jpeg *.bmp *.gif *.tiff *.webp);;All files (*)</source>
        <translation>图像 (*.png *.jpg *.jpeg *.bmp *.gif *.tiff *.webp);;所有文件 (*)</translation>
    </message>
    <message>
        <source>Comparing images...</source>
        <translation>正在比较图像...</translation>
    </message>
    <message>
        <source>Comparing images... %1%</source>
        <translation>正在比较图像... %1%</translation>
    </message>
    <message>
        <source>, compared at %1 bits a channel (the tolerance in 8-bit steps)</source>
        <translation>，按每通道 %1 位比较（容差以 8 位的级数计）</translation>
    </message>
    <message>
        <source>  (%1 frames)</source>
        <translation>  （%1 帧）</translation>
    </message>
    <message>
        <source>; compared frame by frame: %1 of %2 frames differ, frame %3 shown</source>
        <translation>；已逐帧比较：%2 帧中有 %1 帧不同，显示第 %3 帧</translation>
    </message>
    <message>
        <source>left: first of %1 frames</source>
        <translation>左侧：%1 帧中的第一帧</translation>
    </message>
    <message>
        <source>right: first of %1 frames</source>
        <translation>右侧：%1 帧中的第一帧</translation>
    </message>
    <message>
        <source>; only the first frames compared (%1)</source>
        <translation>；只比较了第一帧（%1）</translation>
    </message>
    <message>
        <source>; compared page by page: %1 of %2 pages differ, page %3 shown</source>
        <translation>；逐页比较：%2 页中有 %1 页不同，显示第 %3 页</translation>
    </message>
    <message>
        <source>left: first of %1 pages</source>
        <translation>左侧：%1 页中的第一页</translation>
    </message>
    <message>
        <source>right: first of %1 pages</source>
        <translation>右侧：%1 页中的第一页</translation>
    </message>
    <message>
        <source>left: animated PNG, only the first of %1 frames</source>
        <translation>左侧：动画 PNG，%1 帧中只比较第一帧</translation>
    </message>
    <message>
        <source>right: animated PNG, only the first of %1 frames</source>
        <translation>右侧：动画 PNG，%1 帧中只比较第一帧</translation>
    </message>
    <message>
        <source>; only the first images compared (%1)</source>
        <translation>；只比较了第一张图像（%1）</translation>
    </message>
    <message>
        <source>the file ends before the data it declares</source>
        <translation>文件在其声明的数据结束之前就结束了</translation>
    </message>
    <message>
        <source>; the left picture is turned as its orientation tag says</source>
        <translation>；左侧图片已按其方向标记旋转</translation>
    </message>
    <message>
        <source>; the right picture is turned as its orientation tag says</source>
        <translation>；右侧图片已按其方向标记旋转</translation>
    </message>
    <message>
        <source>; the left file may be damaged: %1</source>
        <translation>；左侧文件可能已损坏：%1</translation>
    </message>
    <message>
        <source>; the right file may be damaged: %1</source>
        <translation>；右侧文件可能已损坏：%1</translation>
    </message>
    <message>
        <source>frame %1 cannot be read (%2)</source>
        <translation>无法读取第 %1 帧（%2）</translation>
    </message>
    <message>
        <source>page %1 cannot be read (%2)</source>
        <translation>无法读取第 %1 页（%2）</translation>
    </message>
    <message>
        <source>; compared page by page: %1 of %2 pages compared, %3 of them differ, page %4 shown; pages that cannot be read: %5</source>
        <translation>；逐页比较：已比较 %2 页中的 %1 页，其中 %3 页不同，显示第 %4 页；无法读取的页：%5</translation>
    </message>
    <message>
        <source>; compared frame by frame: %1 of %2 frames compared, %3 of them differ, frame %4 shown; frames that cannot be read: %5</source>
        <translation>；逐帧比较：已比较 %2 帧中的 %1 帧，其中 %3 帧不同，显示第 %4 帧；无法读取的帧：%5</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>没有这个文件</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>不是普通文件</translation>
    </message>
    <message>
        <source>left: %1</source>
        <translation>左侧：%1</translation>
    </message>
    <message>
        <source>right: %1</source>
        <translation>右侧：%1</translation>
    </message>
    <message>
        <source>Cannot load image: %1</source>
        <translation>无法加载图像：%1</translation>
    </message>
    <message>
        <source>%1 of %2 pixels differ (%3%), tolerance %4</source>
        <translation>%2 个像素中有 %1 个不同 (%3%)，容差 %4</translation>
    </message>
    <message>
        <source>Different sizes: %1x%2 vs %3x%4; %5</source>
        <translation>尺寸不同: %1x%2 与 %3x%4；%5</translation>
    </message>
    <message>
        <source>; changes within %1x%2 at %3,%4</source>
        <translation>；变化位于 %3,%4 处的 %1x%2 范围内</translation>
    </message>
    <message>
        <source>Comparing tables...</source>
        <translation>正在比较表格...</translation>
    </message>
    <message>
        <source>Comparing tables... %1%</source>
        <translation>正在比较表格... %1%</translation>
    </message>
    <message>
        <source>Left:
%1

Right:
%2</source>
        <translation>左侧:
%1

右侧:
%2</translation>
    </message>
    <message>
        <source>Right:
%1

Left:
%2</source>
        <translation>右侧:
%1

左侧:
%2</translation>
    </message>
    <message>
        <source>%1 (disabled)</source>
        <translation>%1 (已禁用)</translation>
    </message>
    <message>
        <source>Snapshot saved

%1
%2</source>
        <translation>快照已保存

%1
%2</translation>
    </message>
    <message>
        <source>ID3v2 tags</source>
        <translation>ID3v2 标签</translation>
    </message>
    <message>
        <source>ID3v1 tags</source>
        <translation>ID3v1 标签</translation>
    </message>
    <message>
        <source>MPEG audio</source>
        <translation>MPEG 音频</translation>
    </message>
    <message>
        <source>Tag blocks</source>
        <translation>标签块</translation>
    </message>
    <message>
        <source>Left file</source>
        <translation>左侧文件</translation>
    </message>
    <message>
        <source>Right file</source>
        <translation>右侧文件</translation>
    </message>
    <message>
        <source>%1 has been changed on disk since it was opened.
Overwrite it with the edited text, reload it from disk (the edits are lost), or cancel?</source>
        <translation>%1 在打开之后已在磁盘上被更改。
用编辑后的文本覆盖它、从磁盘重新加载（编辑将丢失），还是取消？</translation>
    </message>
    <message>
        <source>··· %1 identical lines folded ···</source>
        <translation>··· %1 行相同 已折叠 ···</translation>
    </message>
    <message>
        <source>This preset compares contents by %1. Compare contents now?</source>
        <translation>此预设按 %1 比较内容。现在比较内容吗？</translation>
    </message>
    <message>
        <source>The preset compares contents by %1: Actions &gt; Compare contents runs it.</source>
        <translation>此预设按 %1 比较内容：请用“操作 &gt; 比较内容”运行。</translation>
    </message>
    <message>
        <source>Unchanged</source>
        <translation>未变</translation>
    </message>
    <message>
        <source>→ Keep</source>
        <translation>→ 保持</translation>
    </message>
    <message>
        <source>Changed on left</source>
        <translation>左侧修改</translation>
    </message>
    <message>
        <source>→ Take left</source>
        <translation>→ 取左侧</translation>
    </message>
    <message>
        <source>Changed on right</source>
        <translation>右侧修改</translation>
    </message>
    <message>
        <source>→ Take right</source>
        <translation>→ 取右侧</translation>
    </message>
    <message>
        <source>Same change on both sides</source>
        <translation>两侧相同修改</translation>
    </message>
    <message>
        <source>Conflict</source>
        <translation>冲突</translation>
    </message>
    <message>
        <source>⚡ Resolve by hand</source>
        <translation>⚡ 手动解决</translation>
    </message>
    <message>
        <source>Added on left</source>
        <translation>左侧新增</translation>
    </message>
    <message>
        <source>+ Added on left</source>
        <translation>+ 左侧新增</translation>
    </message>
    <message>
        <source>Added on right</source>
        <translation>右侧新增</translation>
    </message>
    <message>
        <source>+ Added on right</source>
        <translation>+ 右侧新增</translation>
    </message>
    <message>
        <source>Deleted on left</source>
        <translation>左侧删除</translation>
    </message>
    <message>
        <source>- Deleted on left</source>
        <translation>- 左侧删除</translation>
    </message>
    <message>
        <source>Deleted on right</source>
        <translation>右侧删除</translation>
    </message>
    <message>
        <source>- Deleted on right</source>
        <translation>- 右侧删除</translation>
    </message>
    <message>
        <source>Deleted on both sides</source>
        <translation>两侧删除</translation>
    </message>
    <message>
        <source>- Deleted on both sides</source>
        <translation>- 两侧删除</translation>
    </message>
    <message>
        <source>%1 conflict found: the conflicting file will be skipped.
Continue?</source>
        <translation>存在 %1 个冲突，冲突文件将被跳过。
是否继续？</translation>
    </message>
    <message>
        <source>%1 conflicts found: the conflicting files will be skipped.
Continue?</source>
        <translation>存在 %1 个冲突，冲突文件将被跳过。
是否继续？</translation>
    </message>
    <message>
        <source>%1 conflict found, %2 because a file or a folder could not be read: the conflicting file will be skipped.
Continue?</source>
        <translation>存在 %1 个冲突，其中 %2 个是因为文件或文件夹无法读取，冲突文件将被跳过。
是否继续？</translation>
    </message>
    <message>
        <source>%1 conflicts found, %2 of them because a file or a folder could not be read: the conflicting files will be skipped.
Continue?</source>
        <translation>存在 %1 个冲突，其中 %2 个是因为文件或文件夹无法读取，冲突文件将被跳过。
是否继续？</translation>
    </message>
    <message>
        <source>Choose the merge output folder</source>
        <translation>选择合并输出文件夹</translation>
    </message>
    <message>
        <source>Run a compare first</source>
        <translation>请先执行比较</translation>
    </message>
    <message>
        <source>Copied %1 file, skipped %2</source>
        <translation>已复制 %1 个文件，跳过 %2 个</translation>
    </message>
    <message>
        <source>Copied %1 files, skipped %2</source>
        <translation>已复制 %1 个文件，跳过 %2 个</translation>
    </message>
    <message>
        <source>%1 conflict left out, %2 because a file or a folder could not be read.</source>
        <translation>有 %1 个冲突未写入，其中 %2 个是因为文件或文件夹无法读取。</translation>
    </message>
    <message>
        <source>%1 conflicts left out, %2 of them because a file or a folder could not be read.</source>
        <translation>有 %1 个冲突未写入，其中 %2 个是因为文件或文件夹无法读取。</translation>
    </message>
    <message>
        <source>Merge finished</source>
        <translation>合并完成</translation>
    </message>
    <message>
        <source>%1 file changed since the compare: a conflict now, not written. Compare again to see it.</source>
        <translation>%1 个文件在比较之后已被更改：现为冲突，未写入。请重新比较以查看。</translation>
    </message>
    <message>
        <source>%1 files changed since the compare: conflicts now, not written. Compare again to see them.</source>
        <translation>%1 个文件在比较之后已被更改：现为冲突，未写入。请重新比较以查看。</translation>
    </message>
    <message>
        <source>The base&apos;s version changed since the compare: it is a conflict, nothing of it is written.</source>
        <translation>基准版本在比较之后已被更改：视为冲突，未写入任何内容。</translation>
    </message>
    <message>
        <source>The left version changed since the compare: it is a conflict, nothing of it is written.</source>
        <translation>左侧版本在比较之后已被更改：视为冲突，未写入任何内容。</translation>
    </message>
    <message>
        <source>The base&apos;s version cannot be read: %1</source>
        <translation>无法读取基准版本：%1</translation>
    </message>
    <message>
        <source>The left version cannot be read: %1</source>
        <translation>无法读取左侧版本：%1</translation>
    </message>
    <message>
        <source>The right version cannot be read: %1</source>
        <translation>无法读取右侧版本：%1</translation>
    </message>
    <message>
        <source>The base&apos;s folder %1 cannot be read: %2</source>
        <translation>无法读取基准文件夹 %1：%2</translation>
    </message>
    <message>
        <source>The left folder %1 cannot be read: %2</source>
        <translation>无法读取左侧文件夹 %1：%2</translation>
    </message>
    <message>
        <source>The right folder %1 cannot be read: %2</source>
        <translation>无法读取右侧文件夹 %1：%2</translation>
    </message>
    <message>
        <source>it could not be read whole</source>
        <translation>无法完整读取</translation>
    </message>
    <message>
        <source>The right version changed since the compare: it is a conflict, nothing of it is written.</source>
        <translation>右侧版本在比较之后已被更改：视为冲突，未写入任何内容。</translation>
    </message>
    <message>
        <source>The registry store %1 holds entries this program does not read; it is left unchanged</source>
        <translation>注册表存储 %1 含有本程序无法读取的条目，因此保持不变</translation>
    </message>
    <message>
        <source>The registry store %1 cannot be read (it is damaged or no store of this program); it is left as it is</source>
        <translation>无法读取注册表存储 %1（已损坏或不是本程序的存储）；已原样保留</translation>
    </message>
    <message>
        <source>A file that Ombrelayne did not write is in the way: %1</source>
        <translation>已有一个并非 Ombrelayne 写入的文件占用了该位置：%1</translation>
    </message>
    <message>
        <source>These files are large, so they are shown read-only to keep memory low.</source>
        <translation>这些文件很大，为节省内存以只读方式显示。</translation>
    </message>
    <message>
        <source>Show the files in the editable panes; this takes much more memory</source>
        <translation>在可编辑窗格中显示这些文件；这会占用多得多的内存</translation>
    </message>
    <message>
        <source>Not compared</source>
        <translation>未比较</translation>
    </message>
    <message>
        <source>Cannot read</source>
        <translation>无法读取</translation>
    </message>
    <message>
        <source>File that cannot be read</source>
        <translation>无法读取的文件</translation>
    </message>
    <message>
        <source>Files of equal size whose contents were not compared yet</source>
        <translation>大小相同但尚未比较内容的文件</translation>
    </message>
    <message>
        <source>%1 not compared</source>
        <translation>%1 个未比较</translation>
    </message>
    <message>
        <source>%1 cannot be read</source>
        <translation>%1 个无法读取</translation>
    </message>
    <message>
        <source>%1 entry</source>
        <translation>%1 项</translation>
    </message>
    <message>
        <source>%1 entries</source>
        <translation>%1 项</translation>
    </message>
    <message>
        <source>%1 of %2 differs</source>
        <translation>%2 中 %1 项不同</translation>
    </message>
    <message>
        <source>%1 of %2 differ</source>
        <translation>%2 中 %1 项不同</translation>
    </message>
    <message>
        <source>The host key of %1 has changed since it was accepted: the server may have been reinstalled, or someone may be in the middle of the connection. Ask its administrator for the new key's fingerprint; once it is checked, remove the old entry with "ssh-keygen -R %2" and add the new key.
%3</source>
        <translation>%1 的主机密钥自上次接受后已更改：服务器可能已重装，也可能有人在连接中间窃听。请向其管理员索取新密钥的指纹；核对无误后，用 "ssh-keygen -R %2" 删除旧条目，再添加新密钥。
%3</translation>
    </message>
    <message>
        <source>Same size</source>
        <translation>大小相同</translation>
    </message>
    <message>
        <source>Same size, different time</source>
        <translation>大小相同，时间不同</translation>
    </message>
    <message>
        <source>Untracked</source>
        <translation>未跟踪</translation>
    </message>
    <message>
        <source>--report: the %1 mode writes no report; only the text and folder compares do</source>
        <translation>--report：%1 模式不生成报告；只有文本比较和文件夹比较会生成</translation>
    </message>
    <message>
        <source>The archive's file names are encrypted: it cannot be listed without its password, and Ombrelayne opens no archive that needs one</source>
        <translation>该压缩包的文件名已加密：没有密码无法列出其内容，而 Ombrelayne 不打开需要密码的压缩包</translation>
    </message>
    <message>
        <source>encrypted; Ombrelayne opens no member that needs a password</source>
        <translation>已加密；Ombrelayne 不打开需要密码的成员</translation>
    </message>
    <message>
        <source>The archives hold %1 when extracted, more than the %2 the disk of the temporary folder %3 holds: nothing was extracted. Compare the lists of members instead.</source>
        <translation>两个压缩包解压后共 %1，超过临时文件夹 %3 所在磁盘的总容量 %2：未解压任何内容。请改为比较成员列表。</translation>
    </message>
    <message>
        <source>The archives hold %1 when extracted, more than the %2 free in the temporary folder %3. Extract them anyway? The extraction stops when the disk is full.</source>
        <translation>两个压缩包解压后共 %1，超过临时文件夹 %3 中剩余的 %2。仍要解压吗？磁盘写满时解压将停止。</translation>
    </message>
    <message>
        <source>Both sides of %1 take %2 when extracted, more than the %3 the disk of the temporary folder %4 holds: nothing was extracted.</source>
        <translation>%1 的两侧解压后共 %2，超过临时文件夹 %4 所在磁盘的总容量 %3：未解压任何内容。</translation>
    </message>
    <message>
        <source>Both sides of %1 take %2 when extracted, more than the %3 free in the temporary folder %4. Extract them anyway? The extraction stops when the disk is full.</source>
        <translation>%1 的两侧解压后共 %2，超过临时文件夹 %4 中剩余的 %3。仍要解压吗？磁盘写满时解压将停止。</translation>
    </message>
    <message>
        <source>Nothing was extracted: both sides of %1 do not fit in the free room of the temporary folder</source>
        <translation>未解压任何内容：%1 的两侧放不进临时文件夹的剩余空间</translation>
    </message>
    <message>
        <source>%1 takes %2 when extracted, more than the %3 the disk of the temporary folder %4 holds: nothing was extracted.</source>
        <translation>%1 解压后为 %2，超过临时文件夹 %4 所在磁盘的总容量 %3：未解压任何内容。</translation>
    </message>
    <message>
        <source>%1 takes %2 when extracted, more than the %3 free in the temporary folder %4. Extract it anyway? The extraction stops when the disk is full.</source>
        <translation>%1 解压后为 %2，超过临时文件夹 %4 中剩余的 %3。仍要解压吗？磁盘写满时解压将停止。</translation>
    </message>
    <message>
        <source>Nothing was extracted: %1 does not fit in the free room of the temporary folder</source>
        <translation>未解压任何内容：%1 放不进临时文件夹的剩余空间</translation>
    </message>
    <message>
        <source>Nothing was extracted: the archives do not fit in the free room of the temporary folder</source>
        <translation>未解压任何内容：临时文件夹的剩余空间容纳不下这两个压缩包</translation>
    </message>
    <message>
        <source>The extended attribute %1 cannot be kept: %2</source>
        <translation>无法保留扩展属性 %1：%2</translation>
    </message>
    <message>
        <source>The owner and group (%1:%2) cannot be kept: %3</source>
        <translation>无法保留所有者和组 (%1:%2)：%3</translation>
    </message>
    <message>
        <source>The source folder changed while it was copied: %1</source>
        <translation>源文件夹在复制期间发生了变化：%1</translation>
    </message>
    <message>
        <source>%1 is a link to a folder: nothing is written through it, and only a mirror replaces it.</source>
        <translation>%1 是指向文件夹的链接：不会经由它写入任何内容，只有镜像会替换它。</translation>
    </message>
    <message>
        <source>%1 is a named pipe, a socket or a device, which cannot be copied; nothing was moved.</source>
        <translation>%1 是命名管道、套接字或设备，无法复制；未移动任何内容。</translation>
    </message>
    <message>
        <source>%1 hidden entry was left as it is in %2</source>
        <translation>%2 中的 %1 个隐藏项目保持原样</translation>
    </message>
    <message>
        <source>%1 hidden entries were left as they are in %2</source>
        <translation>%2 中的 %1 个隐藏项目保持原样</translation>
    </message>
    <message>
        <source>%1 special file (a pipe, a socket or a device) was not copied from %2, as no copy can carry it: %3</source>
        <translation>%2 中的 %1 个特殊文件（管道、套接字、设备）无法复制，未被复制：%3</translation>
    </message>
    <message>
        <source>%1 special files (pipes, sockets, devices) were not copied from %2, as no copy can carry them: %3</source>
        <translation>%2 中的 %1 个特殊文件（管道、套接字、设备）无法复制，未被复制：%3</translation>
    </message>
    <message>
        <source>%1 temporary file left by a run that was stopped was removed from %2</source>
        <translation>已从 %2 删除 %1 个由被中止的运行留下的临时文件</translation>
    </message>
    <message>
        <source>%1 temporary files left by a run that was stopped were removed from %2</source>
        <translation>已从 %2 删除 %1 个由被中止的运行留下的临时文件</translation>
    </message>
    <message>
        <source>it does not exist</source>
        <translation>它不存在</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>它是一个文件夹</translation>
    </message>
    <message>
        <source>it is not a regular file but a device, a named pipe or a socket</source>
        <translation>它不是普通文件，而是设备、命名管道或套接字</translation>
    </message>
    <message>
        <source>it is %1, more than such a file ever holds (%2)</source>
        <translation>它有 %1，超过此类文件所能有的大小（%2）</translation>
    </message>
    <message>
        <source>it cannot be read: %1</source>
        <translation>无法读取它：%1</translation>
    </message>
    <message>
        <source>it is a file of another account</source>
        <translation>它是其他账户的文件</translation>
    </message>
    <message>
        <source>it is a link to a file that does not exist</source>
        <translation>它是指向不存在的文件的链接</translation>
    </message>
    <message>
        <source>%1 is not read (%2), and it could not be set aside: %3. The program starts with its defaults and keeps this run&apos;s settings nowhere.</source>
        <translation>未读取 %1（%2），且无法将其移到一旁：%3。程序以默认设置启动，本次运行的设置不会保存。</translation>
    </message>
    <message>
        <source>%1 is not read (%2). It is set aside as %3, and the program starts with its defaults.</source>
        <translation>未读取 %1（%2）。它已被移到一旁，保存为 %3，程序以默认设置启动。</translation>
    </message>
    <message>
        <source>The session file %1 is not opened: %2.</source>
        <translation>未打开会话文件 %1：%2。</translation>
    </message>
    <message>
        <source>The workspace file %1 is not opened: %2.</source>
        <translation>未打开工作区文件 %1：%2。</translation>
    </message>
    <message>
        <source>its &quot;%1&quot; (%2) is not a value that option takes</source>
        <translation>其“%1”（%2）不是该选项可取的值</translation>
    </message>
    <message>
        <source>its &quot;%1&quot; holds a value that cannot be read</source>
        <translation>其“%1”的值无法读取</translation>
    </message>
    <message>
        <source>A start sent the relative path %1, which names no file here: it is not opened.</source>
        <translation>一次启动发来了相对路径 %1，它在此处不指向任何文件：未打开。</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Restoring saved tabs: %1 of %2</source>
        <translation>正在恢复保存的标签页：%2 个中的第 %1 个</translation>
    </message>
    <message>
        <source>Workspace restore stopped: %2 of %1 saved tab opened.</source>
        <translation>工作区恢复已停止：已打开 %1 个保存的标签页中的 %2 个。</translation>
    </message>
    <message>
        <source>Workspace restore stopped: %2 of %1 saved tabs opened.</source>
        <translation>工作区恢复已停止：已打开 %1 个保存的标签页中的 %2 个。</translation>
    </message>
    <message>
        <source>it changed while it was read</source>
        <translation>读取期间它发生了变化</translation>
    </message>
    <message>
        <source>it is a pipe, a socket or a device, which the merge never copies</source>
        <translation>它是管道、套接字或设备，合并从不复制这类条目</translation>
    </message>
    <message>
        <source>Changed on the left, deleted on the right.</source>
        <translation>左侧修改，右侧删除。</translation>
    </message>
    <message>
        <source>Changed on the right, deleted on the left.</source>
        <translation>右侧修改，左侧删除。</translation>
    </message>
    <message>
        <source>Changed on the left, moved to %1 on the right: the left&apos;s change is not in the moved file.</source>
        <translation>左侧修改，右侧将其移到了 %1：移动后的文件中没有左侧的修改。</translation>
    </message>
    <message>
        <source>Changed on the right, moved to %1 on the left: the right&apos;s change is not in the moved file.</source>
        <translation>右侧修改，左侧将其移到了 %1：移动后的文件中没有右侧的修改。</translation>
    </message>
    <message>
        <source>Moved here on the right from %1, which the left changed: the left&apos;s change is not in this file.</source>
        <translation>右侧从 %1 移到此处，而左侧修改了该文件：此文件中没有左侧的修改。</translation>
    </message>
    <message>
        <source>Moved here on the left from %1, which the right changed: the right&apos;s change is not in this file.</source>
        <translation>左侧从 %1 移到此处，而右侧修改了该文件：此文件中没有右侧的修改。</translation>
    </message>
    <message>
        <source>Merge finished with failures: copied %1, failed %2, conflicts skipped %3</source>
        <translation>合并完成但有失败：已复制 %1 个，失败 %2 个，跳过冲突 %3 个</translation>
    </message>
    <message>
        <source>Merge finished with failures</source>
        <translation>合并完成但有失败</translation>
    </message>
    <message>
        <source>A revision field takes one revision, not a range or several: "%1"</source>
        <translation>一个修订字段只接受一个修订，不能是范围或多个修订：“%1”</translation>
    </message>
    <message>
        <source>This repository is bare: it has no working tree. Choose "Custom refs" and compare two revisions.</source>
        <translation>这是一个裸仓库：它没有工作树。请选择“自定义引用”并比较两个修订。</translation>
    </message>
    <message>
        <source>Mode changed: %1 → %2</source>
        <translation>模式已更改：%1 → %2</translation>
    </message>
    <message>
        <source>Type changed: %1 → %2</source>
        <translation>类型已更改：%1 → %2</translation>
    </message>
    <message>
        <source>file</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>link</source>
        <translation>链接</translation>
    </message>
    <message>
        <source>folder</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>submodule</source>
        <translation>子模块</translation>
    </message>
    <message>
        <source>(%L1 characters in all)</source>
        <translation>（共 %L1 个字符）</translation>
    </message>
    <message>
        <source>a name is not text this program can write back as it is</source>
        <translation>某个名称不是本程序能按原样写回的文本</translation>
    </message>
    <message>
        <source>a member is repeated</source>
        <translation>某个成员重复出现</translation>
    </message>
    <message>
        <source>two subkeys' names differ only in case</source>
        <translation>两个子项的名称仅大小写不同</translation>
    </message>
    <message>
        <source>two values' names differ only in case</source>
        <translation>两个值的名称仅大小写不同</translation>
    </message>
</context>
</TS>
