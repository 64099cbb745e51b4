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
        <source>Cannot open: %1</source>
        <translation>无法打开：%1</translation>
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
        <source>Compare done: files are identical</source>
        <translation>比较完成：文件相同</translation>
    </message>
    <message>
        <source>Compare done: left %1 bytes, right %2 bytes, %3 diffs | diff rate: %4%</source>
        <translation>比较完成：左侧 %1 字节，右侧 %2 字节，%3 处差异 | 差异率：%4%</translation>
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
        <source>%1 cannot be saved as %2 without losing these characters: %3</source>
        <translation>%1 无法以 %2 保存而不丢失以下字符：%3</translation>
    </message>
    <message>
        <source>Cannot open left file: %1</source>
        <translation>无法打开左侧文件：%1</translation>
    </message>
    <message>
        <source>Cannot open right file: %1</source>
        <translation>无法打开右侧文件：%1</translation>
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
        <source>Compare done: %1 diffs (added %2, removed %3, modified %4) | Left: %5 lines, Right: %6 lines</source>
        <translation>比较完成：%1 处差异（新增 %2，删除 %3，修改 %4）| 左侧：%5 行，右侧：%6 行</translation>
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
        <source>
The editor has unsaved changes; re-comparing without reloading may discard disk changes.</source>
        <translation>
编辑器中有未保存的更改；不重新加载就重新比较可能会丢弃磁盘上的更改。</translation>
    </message>
    <message>
        <source>%1 blank lines of %2 are not shown while blank lines are ignored; the saved file would lose them.</source>
        <translation>%2 中有 %1 个空行因忽略空行而未显示；保存的文件将丢失这些空行。</translation>
    </message>
    <message>
        <source>Cannot read: %1</source>
        <translation>无法读取：%1</translation>
    </message>
    <message>
        <source>There is no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set). Start the program from a desktop session, over ssh with X forwarding (ssh -X), or in a virtual display (xvfb-run -a).</source>
        <translation>没有可显示窗口的显示器（DISPLAY 和 WAYLAND_DISPLAY 均未设置）。请在桌面会话中启动本程序，或通过带 X 转发的 ssh（ssh -X）启动，或在虚拟显示器中启动（xvfb-run -a）。</translation>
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
        <source>Cannot open file: %1</source>
        <translation>无法打开文件：%1</translation>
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
        <source>Modified  ·  %1 lines</source>
        <translation>已修改  ·  %1 行</translation>
    </message>
    <message>
        <source>Ready  ·  %1 lines</source>
        <translation>就绪  ·  %1 行</translation>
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
        <source>Same size (tolerance %1)</source>
        <translation>尺寸相同（容差 %1）</translation>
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
        <source>Left folder selected: %1 — right-click another item and choose Ombrelayne: set as right side</source>
        <translation>已选择左侧文件夹：%1 — 右键单击另一个项目并选择“Ombrelayne：设为右侧”</translation>
    </message>
    <message>
        <source>Left file selected: %1 — right-click another item and choose Ombrelayne: set as right side</source>
        <translation>已选择左侧文件：%1 — 右键单击另一个项目并选择“Ombrelayne：设为右侧”</translation>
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
        <source>Cannot open session file</source>
        <translation>无法打开会话文件</translation>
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
        <source>Cannot read file: %1</source>
        <translation>无法读取文件：%1</translation>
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
        <source>%1 files, %2 folders, %3</source>
        <translation>%1 个文件，%2 个文件夹，%3</translation>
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
        <source>Folder compare ready: drag folders from Explorer to the left/right pane.</source>
        <translation>文件夹比较已就绪：可将文件夹从资源管理器拖到左侧或右侧窗格。</translation>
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
        <source>Failed to save session</source>
        <translation>保存会话失败</translation>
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
        <source>Failed to save workspace</source>
        <translation>保存工作区失败</translation>
    </message>
    <message>
        <source>Workspace saved: %1 (%2 open tabs)</source>
        <translation>工作区已保存：%1（%2 个打开的标签页）</translation>
    </message>
    <message>
        <source>Open workspace</source>
        <translation>打开工作区</translation>
    </message>
    <message>
        <source>Cannot open workspace file</source>
        <translation>无法打开工作区文件</translation>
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
        <source>%1 action(s) hidden by the name filter are left out.</source>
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
        <source>  ✗ Delete failed: %1</source>
        <translation>  ✗ 删除失败：%1</translation>
    </message>
    <message>
        <source>Sync cancelled.</source>
        <translation>同步已取消。</translation>
    </message>
    <message>
        <source>Sync complete. Success: %1, failed: %2</source>
        <translation>同步完成。成功：%1，失败：%2</translation>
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
        <source>The folder cannot be created.</source>
        <translation>无法创建该文件夹。</translation>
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
        <source>Not everything in the folder could be deleted.</source>
        <translation>文件夹中的内容未能全部删除。</translation>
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
        <source>The file is read-only.</source>
        <translation>文件为只读。</translation>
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
        <source>Error reading file: %1</source>
        <translation>读取文件出错：%1</translation>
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
</context>
</TS>
