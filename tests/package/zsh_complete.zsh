# Prints what zsh's completion offers for the last word of a command line, one per line.
# Usage: zsh zsh_complete.zsh COMPLETION_FOLDER HITS_FILE 'COMMAND LINE'
# An interactive zsh on a pseudo-terminal loads the completion from COMPLETION_FOLDER, gets
# the line and a Tab, and records every match offered instead of inserting it; the line is
# then cleared, never run.
# Each line is written only once the prompt "[ready] " shows, that is once the line editor
# reads the terminal raw: typed ahead while the shell still runs a command, the terminal would
# take the clearing Ctrl-U as its own and erase the line before the Tab is ever seen. The
# prompt is written as escapes, so the terminal's echo of the command never looks like it.
zmodload zsh/zpty
folder=$1 hits=$2 line=$3
: >$hits
zpty shell zsh -f -i
zpty -w shell "PS1=\$'\\x5bready\\x5d ' RPS1=''; fpath=(${(q)folder} \$fpath); autoload -U compinit; compinit -u -D"
zpty -r shell output '*\[ready\] *'
zpty -w shell "compadd() {
  if [[ \${@[1,(i)(-|--)]} == *-(O|A|D)\\ * ]]; then builtin compadd \"\$@\"; return; fi
  local -a found; builtin compadd -A found \"\$@\"; print -rl -- \$found >>${(q)hits}
}"
zpty -r shell output '*\[ready\] *'
zpty -n -w shell "$line"$'\t'
zpty -w shell $'\C-u'"print DONE"
zpty -r shell output '*DONE*'
zpty -d shell
cat $hits
