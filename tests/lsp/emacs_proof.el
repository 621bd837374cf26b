;;; emacs_proof.el --- Drives Emacs's eglot against travix-lsp, in batch -*- lexical-binding: t -*-
;; emacs --batch -l emacs_proof.el, with the environment neovim_proof.lua reads: TRAVIX_LSP,
;; PROOF_FILE, PROOF_HOVER_LINE, PROOF_OUT and PROOF_FIXED. The checking is editor_proof.py's.
;; Debian's elpa-eglot lives in the system's package folder, which -Q leaves out.
(require 'package)
(add-to-list 'package-directory-list "/usr/share/emacs/site-lisp/elpa")
(package-initialize)
(require 'eglot)
(require 'json)

(define-derived-mode travix-definitions-mode prog-mode "travix")

(defun proof-wait (predicate seconds)
  "Wait until PREDICATE holds, reading the server's output, at most SECONDS."
  (let ((deadline (+ (float-time) seconds)))
    (while (and (not (funcall predicate)) (< (float-time) deadline))
      (accept-process-output nil 0.05))
    (funcall predicate)))

(defun proof-diagnostics ()
  "What flymake holds, as editor_proof.py reads it."
  (let ((list (mapcar
               (lambda (diagnostic)
                 (let* ((beg (flymake-diagnostic-beg diagnostic))
                        (sent (alist-get 'eglot-lsp-diag (flymake-diagnostic-data diagnostic))))
                   (save-excursion
                     (goto-char beg)
                     `((line . ,(line-number-at-pos))
                       (column . ,(1+ (- beg (line-beginning-position))))
                       (severity . ,(plist-get sent :severity))
                       (code . ,(plist-get sent :code))
                       (message . ,(plist-get sent :message))))))
               (flymake-diagnostics))))
    (sort list (lambda (a b) (or (< (alist-get 'line a) (alist-get 'line b))
                                 (and (= (alist-get 'line a) (alist-get 'line b))
                                      (< (alist-get 'column a) (alist-get 'column b))))))))

(let* ((file (getenv "PROOF_FILE"))
       (hover-line (string-to-number (getenv "PROOF_HOVER_LINE")))
       (report (list (cons 'diagnostics []) (cons 'hover nil) (cons 'fixed nil)
                     (cons 'after_fix nil)))
       (status 1))
  (condition-case problem
      (progn
        (find-file file)
        (travix-definitions-mode)
        (setq-local flymake-no-changes-timeout nil)
        (let ((published 0))
          (advice-add 'eglot-handle-notification :after
                      (lambda (_server method &rest _)
                        (when (eq method 'textDocument/publishDiagnostics)
                          (setq published (1+ published)))))
          (eglot '(travix-definitions-mode) (eglot--current-project)
                 'eglot-lsp-server (list (getenv "TRAVIX_LSP")) "travix")
          (unless (proof-wait (lambda () (> published 0)) 10)
            (error "no diagnostics came"))
          (flymake-start)
          (proof-wait (lambda () (flymake-diagnostics)) 2)
          (setf (alist-get 'diagnostics report) (vconcat (proof-diagnostics)))
          (goto-char (point-min))
          (forward-line (1- hover-line))
          (let ((last-dot (save-excursion (search-forward "." (line-end-position) t)
                                          (while (search-forward "." (line-end-position) t))
                                          (point))))
            (goto-char last-dot))
          (let ((hover (jsonrpc-request (eglot-current-server) :textDocument/hover
                                        (eglot--TextDocumentPositionParams))))
            (setf (alist-get 'hover report)
                  (plist-get (plist-get hover :contents) :value)))
          (let* ((diagnostic (car (flymake-diagnostics)))
                 (beg (and diagnostic (flymake-diagnostic-beg diagnostic)))
                 (actions
                  (and beg
                       (jsonrpc-request
                        (eglot-current-server) :textDocument/codeAction
                        (list :textDocument (eglot--TextDocumentIdentifier)
                              :range (list :start (eglot--pos-to-lsp-position beg)
                                           :end (eglot--pos-to-lsp-position beg))
                              :context (list :diagnostics
                                             (vector (alist-get 'eglot-lsp-diag
                                                                (flymake-diagnostic-data
                                                                 diagnostic)))))))))
            (when (and actions (> (length actions) 0))
              (let ((action (aref actions 0))
                    (before published))
                (eglot--apply-workspace-edit (plist-get action :edit))
                (setf (alist-get 'fixed report) (plist-get action :title))
                (write-region nil nil (getenv "PROOF_FIXED"))
                (eglot--signal-textDocument/didChange)
                (unless (proof-wait (lambda () (> published before)) 10)
                  (error "no diagnostics after the fix"))
                (flymake-start)
                (proof-wait (lambda () (null (flymake-diagnostics))) 2)
                (setf (alist-get 'after_fix report) (vconcat (proof-diagnostics))))))
          (eglot-shutdown (eglot-current-server))
          (setq status 0)))
    (error (push (cons 'error (format "%S" problem)) report)))
  (with-temp-file (getenv "PROOF_OUT")
    (insert (json-encode report)))
  (kill-emacs status))
