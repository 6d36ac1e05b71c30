# bash completion for sweepline-cli: the commands, the options, and for --drive the drive
# roots that `sweepline-cli drives` lists.

# The drive roots that `drives` lists, one per line, with the escapes of its output undone
# (\t, \n, \\ and \xHH). $1 is the program as typed, the rest the options for it.
_sweepline_cli_drive_roots()
{
    local line
    "$@" drives 2>/dev/null | while IFS= read -r line; do
        printf '%b\n' "${line%%$'\t'*}"
    done
}

_sweepline_cli()
{
    local cur prev words cword
    _init_completion || return

    local options="--config --drive --folder --json --progress --admin --help -h --version"
    local commands="drives locations match preview clean config help"

    # The command word, if one was typed; options with a value skip their value.
    local i command="" config=()
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            --config)
                config=(--config "${words[i + 1]}")
                ((i++))
                ;;
            --drive | --folder) ((i++)) ;;
            -*) ;;
            *)
                command=${words[i]}
                break
                ;;
        esac
    done

    if [[ -n $command ]]; then
        [[ $command == config && $((cword - i)) -eq 1 ]] &&
            COMPREPLY=($(compgen -W "--defaults --save" -- "$cur"))
        return
    fi

    case $prev in
        --config)
            _filedir
            return
            ;;
        --folder)
            _filedir -d
            return
            ;;
        --drive)
            local root
            COMPREPLY=()
            while IFS= read -r root; do
                [[ $root == "$cur"* ]] && COMPREPLY+=("$(printf '%q' "$root")")
            done < <(_sweepline_cli_drive_roots "${words[0]}" "${config[@]}")
            return
            ;;
    esac

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
    else
        COMPREPLY=($(compgen -W "$commands" -- "$cur"))
    fi
} &&
    complete -F _sweepline_cli sweepline-cli
