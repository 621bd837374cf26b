-- Drives Neovim's own LSP client (0.7) against travix-lsp, headless:
--   nvim --headless -u neovim_proof.lua
-- with TRAVIX_LSP (the server), PROOF_FILE (a definition file), PROOF_HOVER_LINE (1-based line
-- to hover on), PROOF_OUT (where the JSON of what the editor got goes) and PROOF_FIXED (where the
-- file goes after its first quick fix, if it gets one) and, where the definition file has an
-- annotations file beside it, PROOF_ANNOTATIONS (that file, opened too). The checking is
-- editor_proof.py's.
local server = os.getenv('TRAVIX_LSP')
local file = os.getenv('PROOF_FILE')
local hover_line = tonumber(os.getenv('PROOF_HOVER_LINE') or '1')
local out_path = os.getenv('PROOF_OUT')
local fixed_path = os.getenv('PROOF_FIXED')
local annotations_path = os.getenv('PROOF_ANNOTATIONS')

local report = { diagnostics = {}, hover = vim.NIL, fixed = false, after_fix = vim.NIL }

local function finish(status)
  local out = io.open(out_path, 'w')
  out:write(vim.fn.json_encode(report))
  out:close()
  vim.cmd((status == 0 and 'qall!') or ('cquit! ' .. status))
end

local ok, err = pcall(function()
  vim.cmd('edit ' .. vim.fn.fnameescape(file))
  local buffer = vim.api.nvim_get_current_buf()
  local published = 0
  local published_for = {}
  local client_id = vim.lsp.start_client({
    name = 'travix',
    cmd = { server },
    root_dir = vim.fn.fnamemodify(file, ':p:h'),
    handlers = {
      ['textDocument/publishDiagnostics'] = function(e, result, ctx, config)
        vim.lsp.diagnostic.on_publish_diagnostics(e, result, ctx, config)
        published = published + 1
        published_for[result.uri] = (published_for[result.uri] or 0) + 1
      end,
    },
  })
  vim.lsp.buf_attach_client(buffer, client_id)
  assert(vim.wait(10000, function() return published > 0 end, 10), 'no diagnostics came')

  local function diagnostics(of)
    local list = {}
    for _, d in ipairs(vim.diagnostic.get(of or buffer)) do
      local lsp = (d.user_data or {}).lsp or {}
      table.insert(list, {
        line = d.lnum + 1, column = d.col + 1, severity = d.severity,
        code = d.code or lsp.code or vim.NIL, message = d.message,
      })
    end
    table.sort(list, function(a, b)
      if a.line ~= b.line then return a.line < b.line end
      return a.column < b.column
    end)
    return list
  end
  report.diagnostics = diagnostics()

  local client = vim.lsp.get_client_by_id(client_id)
  local function position(line, character)
    return { textDocument = vim.lsp.util.make_text_document_params(buffer),
             position = { line = line, character = character } }
  end
  local text = vim.api.nvim_buf_get_lines(buffer, hover_line - 1, hover_line, false)[1] or ''
  -- On the record's last component, past its last dot.
  local last_dot = text:match('^.*()%.') or 0
  local hover = client.request_sync('textDocument/hover', position(hover_line - 1, last_dot), 5000, buffer)
  if hover and hover.result then
    report.hover = hover.result.contents.value
  end

  if annotations_path then
    -- Opened beside the definition file (loaded, not shown, so that the definition file stays
    -- open): its findings come in it, and a record's definition leads into it.
    local annotations = vim.fn.bufadd(annotations_path)
    vim.fn.bufload(annotations)
    local uri = vim.uri_from_bufnr(annotations)
    local before = published_for[uri] or 0
    vim.lsp.buf_attach_client(annotations, client_id)
    assert(vim.wait(10000, function() return (published_for[uri] or 0) > before end, 10),
           'no diagnostics came for the annotations file')
    report.annotation_diagnostics = diagnostics(annotations)
    local definition = client.request_sync('textDocument/definition', position(hover_line - 1, last_dot), 5000, buffer)
    local location = definition and definition.result
    if location and location[1] then location = location[1] end
    if location and location.uri then
      report.definition = { path = vim.uri_to_fname(location.uri), line = location.range.start.line + 1 }
    end
  end

  for _, d in ipairs(vim.diagnostic.get(buffer)) do
    local params = {
      textDocument = vim.lsp.util.make_text_document_params(buffer),
      range = { start = { line = d.lnum, character = 0 }, ['end'] = { line = d.end_lnum, character = 0 } },
      context = { diagnostics = vim.lsp.diagnostic.get_line_diagnostics(buffer, d.lnum) },
    }
    local answer = client.request_sync('textDocument/codeAction', params, 5000, buffer)
    local actions = (answer and answer.result) or {}
    if #actions > 0 then
      local before = published
      vim.lsp.util.apply_workspace_edit(actions[1].edit, client.offset_encoding)
      report.fixed = actions[1].title
      vim.cmd('write! ' .. vim.fn.fnameescape(fixed_path))
      assert(vim.wait(10000, function() return published > before end, 10), 'no diagnostics after the fix')
      report.after_fix = diagnostics()
      break
    end
  end
  vim.lsp.stop_client(client_id)
end)
if not ok then
  report.error = tostring(err)
  finish(1)
else
  finish(0)
end
