-- neovim (headless, its built-in LSP client) as the language server's client:
-- opens a collection with mistakes, compares the diagnostics with what
-- varnix-inspect --check says of the same file, asks for hovers, the outline and
-- a quick fix, applies the fix and sees its diagnostic go away; then asks for
-- completion in files of its own (a Stream of each kind, a broken document),
-- sees a duplicate id link to the first one and to its check's section, applies
-- fix-all, and
-- sees another kind of XML get no diagnostics, and the idle hint only while the
-- settings sent over the protocol ask for it.
--
--   VARNIX_LSP_SERVER=build/native/bin/varnix-language-server \
--   VARNIX_LSP_INSPECT=build/native/bin/varnix-inspect \
--   VARNIX_LSP_FIXTURE=tests/lsp/fixtures/mistakes.xml \
--   nvim --headless --noplugin -n -i NONE -u tests/lsp/init.lua
--
-- VARNIX_LSP_EMULATOR runs both programs through it (wine); VARNIX_LSP_ENCODING
-- set to utf-8 offers UTF-8 positions (else the protocol's default, UTF-16).

local TIMEOUT = 60000 -- ms; a server under Wine takes seconds to start

local function env(name, default)
  local value = os.getenv(name)
  if value == nil or value == '' then
    if default == nil then error('set ' .. name) end
    return default
  end
  return value
end

local server = env('VARNIX_LSP_SERVER')
local inspect = env('VARNIX_LSP_INSPECT')
local fixture = env('VARNIX_LSP_FIXTURE')
local emulator = env('VARNIX_LSP_EMULATOR', '')
local offered = env('VARNIX_LSP_ENCODING', 'utf-16')

local function say(text) io.stdout:write(text .. '\n') end

local function check(condition, message, ...)
  if not condition then error(string.format(message, ...), 2) end
end

local function command(program, ...)
  local words = { program, ... }
  if emulator ~= '' then table.insert(words, 1, emulator) end
  return words
end

-- What the inspector says of the file: FILE:LINE:COLUMN: SEVERITY: message [check]
local severities = { error = vim.diagnostic.severity.ERROR, warning = vim.diagnostic.severity.WARN, note = vim.diagnostic.severity.INFO }

local function inspector_findings()
  local output = vim.fn.system(command(inspect, '--check', fixture))
  local findings = {}
  for line in vim.gsplit(output, '\n', true) do
    local row, column, severity, message, code = line:match(':(%d+):(%d+): (%a+): (.*) %[([%w%-]+)%]%s*$')
    if row then
      table.insert(findings, { line = tonumber(row), column = tonumber(column), severity = severities[severity], message = message, code = code })
    end
  end
  check(#findings > 0, 'varnix-inspect --check found nothing in %s:\n%s', fixture, output)
  return findings
end

local bufnr, client_id

local function client() return vim.lsp.get_client_by_id(client_id) end
local function buffer_line(row) return vim.api.nvim_buf_get_lines(bufnr, row, row + 1, true)[1] end

-- The versions neovim sends are the buffer's change ticks; remember which were
-- published for which document, and how many times each document was.
local published, publications = {}, {}
local default_publish = vim.lsp.handlers['textDocument/publishDiagnostics']
vim.lsp.handlers['textDocument/publishDiagnostics'] = function(err, result, ctx, config)
  default_publish(err, result, ctx, config)
  if result and result.version then published[result.uri .. '#' .. result.version] = true end
  if result then publications[result.uri] = (publications[result.uri] or 0) + 1 end
end

local function wait_for_diagnostics_of_current_text()
  local version = vim.lsp.util.buf_versions[bufnr]
  local key = vim.uri_from_bufnr(bufnr) .. '#' .. tostring(version)
  check(vim.wait(TIMEOUT, function() return published[key] end, 20), 'no diagnostics for version %s', tostring(version))
  return vim.diagnostic.get(bufnr)
end

-- A protocol position for a byte column of a line, in the negotiated encoding.
local function position(row, byte_column)
  local character = byte_column
  if client().offset_encoding == 'utf-16' then
    local _, utf16 = vim.str_utfindex(buffer_line(row), byte_column)
    character = utf16
  end
  return { line = row, character = character }
end

local function find(text)
  for row, line in ipairs(vim.api.nvim_buf_get_lines(bufnr, 0, -1, true)) do
    local at = line:find(text, 1, true)
    if at then return row - 1, at - 1 end
  end
  error('the fixture has no ' .. text)
end

local function request(method, params)
  local answers, err = vim.lsp.buf_request_sync(bufnr, method, params, TIMEOUT)
  check(answers and answers[client_id], '%s got no answer: %s', method, tostring(err))
  local answer = answers[client_id]
  check(answer.err == nil and answer.error == nil, '%s failed: %s', method, vim.inspect(answer))
  return answer.result
end

local function describe(d)
  return string.format('%d:%d %s [%s] %s', d.lnum + 1, d.col + 1, tostring(d.severity), tostring(d.code), d.message)
end

-- The editor's diagnostics, against the inspector's findings: lines, columns as
-- characters of the line, severities, codes and messages.
local function compare_with_inspector(diagnostics)
  local findings = inspector_findings()
  table.sort(diagnostics, function(a, b) return a.lnum == b.lnum and a.col < b.col or a.lnum < b.lnum end)
  local shown = {}
  for _, d in ipairs(diagnostics) do table.insert(shown, describe(d)) end
  check(#diagnostics == #findings, 'neovim shows %d diagnostics, varnix-inspect --check %d:\n%s', #diagnostics, #findings, table.concat(shown, '\n'))
  for i, finding in ipairs(findings) do
    local d = diagnostics[i]
    local characters = vim.str_utfindex(buffer_line(d.lnum), d.col) + 1
    check(d.lnum + 1 == finding.line and characters == finding.column and d.severity == finding.severity
          and d.code == finding.code and d.message == finding.message and d.source == 'varnix',
          'diagnostic %d is %s (column %d in characters), the inspector says %s', i, describe(d), characters, vim.inspect(finding))
  end
  say(string.format('ok: %d diagnostics match varnix-inspect --check', #findings))
end

local function check_hover(text, expected)
  local row, column = find(text)
  local result = request('textDocument/hover', { textDocument = vim.lsp.util.make_text_document_params(bufnr), position = position(row, column + 1) })
  check(result and result.contents, 'no hover on %s', text)
  local shown = result.contents.value or result.contents
  check(shown:find(expected, 1, true), 'hover on %s shows %q, not %q', text, shown, expected)
  say(string.format('ok: hover on %s shows %s', text, expected))
end

local function check_outline(names)
  local symbols = request('textDocument/documentSymbol', { textDocument = vim.lsp.util.make_text_document_params(bufnr) })
  local got = {}
  for _, symbol in ipairs(symbols) do table.insert(got, symbol.name) end
  check(vim.deep_equal(got, names), 'outline %s, expected %s', vim.inspect(got), vim.inspect(names))
  say('ok: the outline lists ' .. table.concat(names, ', '))
end

-- Applies the quick fix of the diagnostic `code` on the line holding `text`.
local function check_quick_fix(text, code, fixed)
  local row, column = find(text)
  local before = wait_for_diagnostics_of_current_text()
  local target
  for _, d in ipairs(before) do
    if d.lnum == row and d.code == code and d.col <= column and column < math.max(d.end_col, d.col + 1) then target = d end
  end
  check(target, 'no %s diagnostic at %s', code, text)
  local range = { start = position(target.lnum, target.col), ['end'] = position(target.end_lnum, target.end_col) }
  local actions = request('textDocument/codeAction', {
    textDocument = vim.lsp.util.make_text_document_params(bufnr),
    range = range,
    context = { diagnostics = {} },
  })
  local action
  for _, candidate in ipairs(actions or {}) do
    if candidate.kind == 'quickfix' and candidate.diagnostics and candidate.diagnostics[1].code == code then action = candidate end
  end
  check(action and action.edit, 'no quick fix for %s: %s', code, vim.inspect(actions))
  vim.lsp.util.apply_workspace_edit(action.edit, client().offset_encoding)
  check(buffer_line(row):find(fixed, 1, true), 'after "%s" the line is %s', action.title, buffer_line(row))
  local after = wait_for_diagnostics_of_current_text()
  for _, d in ipairs(after) do
    check(not (d.lnum == row and d.col == target.col and d.code == code), 'the %s diagnostic is still there after the fix', code)
  end
  check(#after == #before - 1, '%d diagnostics before the fix, %d after', #before, #after)
  say(string.format('ok: quick fix "%s" applied, its diagnostic is gone', action.title))
end

-- A file of the test's own, opened in a buffer of its own and attached to the
-- server; `bufnr` names it while `body` runs. A '|' in the text marks a cursor,
-- handed to `body` as its row and byte column.
local function in_scratch_file(name, text, body)
  local cursor = text:find('|', 1, true)
  local row, column = 0, 0
  if cursor then
    local before = text:sub(1, cursor - 1)
    row = select(2, before:gsub('\n', ''))
    column = #before - (before:match('.*\n()') or 1) + 1
    text = before .. text:sub(cursor + 1)
  end
  local path = vim.fn.tempname() .. '-' .. name
  vim.fn.writefile(vim.split(text, '\n', true), path)
  vim.cmd('edit ' .. vim.fn.fnameescape(path))
  local saved = bufnr
  bufnr = vim.api.nvim_get_current_buf()
  check(vim.lsp.buf_attach_client(bufnr, client_id), 'could not attach the server to %s', name)
  local ok, problem = pcall(body, row, column)
  bufnr = saved
  vim.cmd('buffer ' .. saved)
  if not ok then error(problem, 0) end
end

local function labels_of(result)
  local labels = {}
  for _, item in ipairs(result.items or result) do labels[item.label] = item end
  return labels
end

local PRESET_START = '<PresetCollection version="1">\n  <Preset name="p" id="p1">\n'

local function check_completion(name, text, wanted, unwanted)
  in_scratch_file(name, text, function(row, column)
    local result = request('textDocument/completion', { textDocument = vim.lsp.util.make_text_document_params(bufnr), position = position(row, column) })
    check(result, 'no completion in %s', name)
    local offered = labels_of(result)
    for _, label in ipairs(wanted) do check(offered[label], '%s: %s is not offered: %s', name, label, vim.inspect(vim.tbl_keys(offered))) end
    for _, label in ipairs(unwanted) do check(not offered[label], '%s: %s is offered', name, label) end
  end)
  say(string.format('ok: completion in %s offers %s', name, table.concat(wanted, ', ')))
end

-- Another kind of XML gets no diagnostics, and the idle hint only while the settings ask for it.
local function check_other_xml_and_settings()
  in_scratch_file('pom.xml', '<?xml version="1.0"?>\n<project><modelVersion>4.0.0</modelVersion></project>', function()
    check(#wait_for_diagnostics_of_current_text() == 0, 'pom.xml got diagnostics: %s', vim.inspect(vim.diagnostic.get(bufnr)))
    local uri = vim.uri_from_bufnr(bufnr)
    local function configure(settings)
      local before = publications[uri] or 0
      client().notify('workspace/didChangeConfiguration', { settings = { varnix = settings } })
      check(vim.wait(TIMEOUT, function() return (publications[uri] or 0) > before end, 20), 'no diagnostics after %s', vim.inspect(settings))
      return vim.diagnostic.get(bufnr)
    end
    local hinted = configure({ idleHint = true })
    check(#hinted == 1 and hinted[1].severity == vim.diagnostic.severity.HINT and hinted[1].code == 'not-a-preset-collection',
          'with idleHint the diagnostics are %s', vim.inspect(hinted))
    check(#configure({ idleHint = false }) == 0, 'the hint stays after idleHint is turned off')
  end)
  say('ok: pom.xml gets no diagnostics; the idle hint comes and goes with the settings')
end

-- The second of two presets with one id links to the first, and to the check's section of the guide.
local function check_linked_duplicate()
  local text = '<PresetCollection>\n  <Preset name="a" id="same"/>\n  <Preset name="b" id="same"/>\n</PresetCollection>'
  in_scratch_file('duplicates.xml', text, function()
    local duplicate
    for _, d in ipairs(wait_for_diagnostics_of_current_text()) do
      if d.code == 'duplicate-id' then duplicate = d end
    end
    check(duplicate and duplicate.lnum == 2, 'no duplicate-id diagnostic on line 3: %s', vim.inspect(vim.diagnostic.get(bufnr)))
    local lsp = duplicate.user_data and duplicate.user_data.lsp or {}
    local related = lsp.relatedInformation and lsp.relatedInformation[1]
    check(related and related.location.uri == vim.uri_from_bufnr(bufnr) and related.location.range.start.line == 1,
          'the duplicate does not link to the first preset: %s', vim.inspect(lsp))
    local href = lsp.codeDescription and lsp.codeDescription.href or ''
    check(href:match('inspect%.md#duplicate%-id$'), 'the duplicate does not link to its check: %s', href)
  end)
  say('ok: the duplicate id links to the first preset and to its check')
end

-- source.fixAll: one edit makes every fix, and their diagnostics go.
local function check_fix_all()
  local text = PRESET_START .. '    <Stream type="audio"><Bitrate>128k</Bitrate></Stream>\n'
               .. '    <Stream type="video"><FrameRate>29.97</FrameRate></Stream>\n  </Preset>\n</PresetCollection>'
  in_scratch_file('fix-all.xml', text, function()
    local before = wait_for_diagnostics_of_current_text()
    local actions = request('textDocument/codeAction', {
      textDocument = vim.lsp.util.make_text_document_params(bufnr),
      range = { start = { line = 0, character = 0 }, ['end'] = { line = 0, character = 0 } },
      context = { diagnostics = {}, only = { 'source.fixAll' } },
    })
    check(actions and #actions == 1 and actions[1].kind == 'source.fixAll', 'no fix-all action: %s', vim.inspect(actions))
    vim.lsp.util.apply_workspace_edit(actions[1].edit, client().offset_encoding)
    local after = wait_for_diagnostics_of_current_text()
    for _, d in ipairs(after) do
      check(d.code ~= 'partial-number' and d.code ~= 'pair-without-colon', 'after fix-all: %s', describe(d))
    end
    check(#after <= #before - 2, '%d diagnostics before fix-all, %d after', #before, #after)
  end)
  say('ok: fix-all applied every fix in one edit')
end

local function start()
  -- The fixture is read, never written; the two encodings' runs may open it at once.
  vim.opt.swapfile = false
  vim.opt.hidden = true
  vim.cmd('edit ' .. vim.fn.fnameescape(fixture))
  bufnr = vim.api.nvim_get_current_buf()
  client_id = vim.lsp.start_client({
    name = 'varnix',
    cmd = command(server, '--debounce-ms', '50'),
    root_dir = vim.fn.fnamemodify(fixture, ':p:h'),
    before_init = function(params)
      if offered == 'utf-8' then params.capabilities.general = { positionEncodings = { 'utf-8', 'utf-16' } } end
    end,
    -- neovim 0.7 does not negotiate: take the server's choice before any notification is sent.
    on_init = function(c, result) c.offset_encoding = result.capabilities.positionEncoding or 'utf-16' end,
    on_exit = function(code) vim.g.varnix_exit_code = code end,
    flags = { debounce_text_changes = 0 },
  })
  check(client_id, 'the server did not start: %s', vim.inspect(command(server)))
  check(vim.lsp.buf_attach_client(bufnr, client_id), 'could not attach the server')
  check(vim.wait(TIMEOUT, function() return client() and client().initialized end, 20), 'the server did not initialize')
  check(client().offset_encoding == offered, 'positions in %s, %s was offered', client().offset_encoding, offered)
  say('ok: the server started, positions in ' .. client().offset_encoding)
end

local function stop()
  vim.lsp.stop_client(client_id)
  check(vim.wait(TIMEOUT, function() return vim.g.varnix_exit_code ~= nil end, 20), 'the server did not exit')
  check(vim.g.varnix_exit_code == 0, 'the server exited with %s', tostring(vim.g.varnix_exit_code))
  say('ok: the server shut down and exited with 0')
end

local function main()
  start()
  compare_with_inspector(wait_for_diagnostics_of_current_text())
  check_outline({ 'Téléphone 📱', 'Ünïcødé ☃ audio' })
  check_hover('eac3', 'Codec 65540 (ac3)')
  check_hover('29.97', 'FrameRate 29:29')
  check_hover('0x10', 'rank 0')
  check_hover('192000', 'Bitrate 192000')
  check_hover('128k', 'error: Bitrate "128k" is read as 128')
  check_hover('<Preset name="Tél', 'preset 0')
  check_hover('<Preset name="Ün', 'preset 1')
  check_quick_fix('128k', 'partial-number', '<Bitrate>128000</Bitrate>')
  check_quick_fix('29.97', 'pair-without-colon', '<FrameRate>30000:1001</FrameRate>')
  check_hover('30000:1001', 'FrameRate 30000:1001')
  check_completion('audio.xml', PRESET_START .. '    <Stream type="audio">\n      <Codec>aac</Codec>\n      <|\n    </Stream>',
                   { 'SampleRate', 'ChannelLayout', 'Bitrate', '/Stream' }, { 'Codec', 'Width', 'FrameRate' })
  check_completion('video.xml', PRESET_START .. '    <Stream type="video">\n      <|\n      <Width>640</Width>\n    </Stream>',
                   { 'Codec', 'Height', 'FrameRate', 'DAR' }, { 'Width', 'SampleRate' })
  check_completion('codec.xml', PRESET_START .. '    <Stream type="audio">\n      <Codec>|',
                   { 'aac', 'ac3', 'vorbis' }, { 'h264' })
  check_completion('broken.xml', PRESET_START .. '    <Stream type="video"\n      <Codec>h|',
                   { 'h264', 'vp8' }, { 'aac' })
  check_other_xml_and_settings()
  check_linked_duplicate()
  check_fix_all()
  stop()
end

local ok, problem = xpcall(main, debug.traceback)
if not ok then
  io.stdout:write('FAIL: ' .. tostring(problem) .. '\n')
  vim.cmd('cquit 1')
end
vim.cmd('qall!')
