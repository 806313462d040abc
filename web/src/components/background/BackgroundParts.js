// The parts of a background both the creator's last step and the background screen show: the
// enable switch, the method, the rolled tables with their rerolls or hand picks, the party
// links and the fourteen questions. Every change goes to `onChange` as a new draft.
import { createElement as h } from "react";
import { Dices, RefreshCw, Trash2 } from "lucide-react";
import { BG_QUESTIONS } from "../../data/background.js";
import {
  BACKGROUND_TEXTS, METHOD_LABELS, TABLE_FIELDS, TABLE_LABELS, addPartyLink, answerQuestion,
  chooseLinkManually, chooseManually, generateAll, manualOptions, removePartyLink, rerollCounter,
  rerollPartyLink, rerollTable, rollText, usesQuestions, usesTables,
} from "../../rules/character/backgroundDraft.js";
import { BACKGROUND_TABLE_ROLLS } from "../../rules/character/background.js";
import { tell } from "../../rules/core/ask.js";
import { playDiceSound } from "../../sound/diceSound.js";
import { BUTTON, BUTTON_PRIMARY, FIELD, SECTION_TITLE, choiceButton } from "../creator/ModalFrame.js";

const ROLL_FIELD = new Map(BACKGROUND_TABLE_ROLLS.map((entry) => [entry.field, entry.rollField]));
const SMALL =
  "inline-flex items-center gap-1 rounded-md border border-stone-700 bg-stone-800 px-2 py-1 text-xs font-semibold text-stone-200 hover:border-amber-600 disabled:cursor-not-allowed disabled:opacity-40";

/** Skip or include, and the method. `creator` picks the creator's wording. */
export function backgroundSwitches(draft, onChange, creator) {
  const methods = ["tables", "questions", "both"];
  return h(
    "div",
    { className: "space-y-3" },
    h(
      "div",
      { className: "flex flex-wrap gap-2", role: "group", "aria-label": "Background" },
      choiceButton({
        key: "skip",
        on: !draft.hasBackground,
        label: creator ? BACKGROUND_TEXTS.skipCreator : BACKGROUND_TEXTS.skipScreen,
        onClick: () => onChange({ ...draft, hasBackground: false }),
      }),
      choiceButton({
        key: "include",
        on: draft.hasBackground,
        label: creator ? BACKGROUND_TEXTS.includeCreator : BACKGROUND_TEXTS.includeScreen,
        onClick: () => onChange({ ...draft, hasBackground: true }),
      }),
    ),
    draft.hasBackground
      ? h(
          "div",
          { className: "flex flex-wrap gap-2", role: "group", "aria-label": "Background method" },
          methods.map((method) =>
            choiceButton({
              key: method,
              on: draft.method === method,
              label: method === "both" && creator ? METHOD_LABELS.bothCreator : METHOD_LABELS[method],
              onClick: () => onChange({ ...draft, method }),
            }),
          ),
        )
      : null,
  );
}

function manualSelect({ label, value, options, onPick, optionText = (option) => `${option.roll}: ${option.text}` }) {
  const known = options.some((option) => option.text === value);
  return h(
    "select",
    {
      "aria-label": label,
      className: FIELD + " mt-1",
      value,
      onChange: (event) => onPick(event.target.value),
    },
    known ? null : h("option", { value, disabled: true }, value || "—"),
    options.map((option) => h("option", { key: String(option.roll), value: option.text }, optionText(option))),
  );
}

function rerollButton({ label, text, disabled, onClick }) {
  return h(
    "button",
    { type: "button", className: SMALL, "aria-label": label, title: label, disabled, onClick },
    h(RefreshCw, null),
    text,
  );
}

/** One table's row: its result and total, then a reroll button or, at 0 rerolls, a list. */
function tableRow(draft, field, change) {
  // The cue's "someone" is shown inside the cue's row.
  if (field === "dramaticCueSomeone") return null;
  const generated = draft.hasGeneratedTables;
  const manual = generated && draft.rerollsRemaining === 0;
  const roll = draft[ROLL_FIELD.get(field)];
  const label = TABLE_LABELS[field];
  const reroll = (target, text) =>
    rerollButton({
      label: `Reroll ${TABLE_LABELS[target].replace(/:$/, "")}`,
      text,
      disabled: !generated || draft.rerollsRemaining <= 0,
      onClick: () => {
        const next = rerollTable(draft, target, tell);
        if (!next) return;
        playDiceSound();
        change(next);
      },
    });
  const showRerolls = generated && !manual;
  const value = (target) =>
    manual
      ? manualSelect({
          label: `Choose ${TABLE_LABELS[target].replace(/:$/, "")}`,
          value: draft[target],
          options: manualOptions(target),
          // The cue's "someone" reads as who it is, not as a total.
          optionText: target === "dramaticCueSomeone" ? (option) => `${TABLE_LABELS.dramaticCueSomeone} ${option.text}` : undefined,
          onPick: (text) => {
            const next = chooseManually(draft, target, text);
            if (next) change(next);
          },
        })
      : h("p", { className: "text-sm text-stone-100" }, draft[target] || h("span", { className: "italic text-stone-400" }, BACKGROUND_TEXTS.notRolled));
  const cue = field === "dramaticCue";
  return h(
    "li",
    { key: field, className: "rounded-lg border border-stone-800 bg-stone-950/50 p-3" },
    h(
      "div",
      { className: "flex flex-wrap items-start justify-between gap-2" },
      h(
        "div",
        { className: "min-w-0 flex-1" },
        h("p", { className: "text-xs font-semibold uppercase tracking-wide text-amber-300/80" }, label, roll !== undefined ? ` · ${rollText(roll)}` : ""),
        value(field),
        cue
          ? h(
              "div",
              { className: "mt-1" },
              h(
                "p",
                { className: "text-xs text-stone-400" },
                TABLE_LABELS.dramaticCueSomeone,
                draft.dramaticCueSomeoneRoll !== undefined ? ` (${rollText(draft.dramaticCueSomeoneRoll)})` : "",
              ),
              value("dramaticCueSomeone"),
            )
          : null,
      ),
      showRerolls
        ? h(
            "div",
            { className: "flex gap-1" },
            cue ? reroll("dramaticCue", BACKGROUND_TEXTS.cue) : reroll(field, BACKGROUND_TEXTS.reroll),
            cue ? reroll("dramaticCueSomeone", BACKGROUND_TEXTS.someone) : null,
          )
        : null,
    ),
  );
}

function partyLinks(draft, change, { editable, linkName, onLinkName }) {
  const manual = draft.hasGeneratedTables && draft.rerollsRemaining === 0;
  const links = draft.partyLinks ?? [];
  const add = () => {
    const next = addPartyLink(draft, linkName, tell);
    if (!next) return;
    playDiceSound();
    onLinkName("");
    change(next);
  };
  if (!editable && links.length === 0) return null;
  return h(
    "section",
    { className: "mt-4" },
    h("h4", { className: SECTION_TITLE }, BACKGROUND_TEXTS.partyLinks),
    links.length === 0 ? h("p", { className: "text-sm text-stone-400" }, BACKGROUND_TEXTS.noPartyLinks) : null,
    h(
      "ul",
      { className: "space-y-2" },
      links.map((link, index) =>
        h(
          "li",
          { key: `link-${index}`, className: "flex flex-wrap items-start justify-between gap-2 rounded-lg border border-stone-800 bg-stone-950/50 p-3" },
          h(
            "div",
            { className: "min-w-0 flex-1" },
            h("p", { className: "text-sm font-semibold text-stone-100" }, link.targetPcName || "—", link.roll !== undefined ? h("span", { className: "ml-2 text-xs text-stone-400" }, rollText(link.roll)) : null),
            manual
              ? manualSelect({
                  label: `Choose the link to ${link.targetPcName}`,
                  value: link.link,
                  options: manualOptions("partyLink"),
                  onPick: (text) => {
                    const next = chooseLinkManually(draft, index, text);
                    if (next) change(next);
                  },
                })
              : h("p", { className: "text-sm text-stone-300" }, link.link),
          ),
          editable
            ? h(
                "div",
                { className: "flex gap-1" },
                draft.hasGeneratedTables && !manual
                  ? rerollButton({
                      label: `Reroll the link to ${link.targetPcName}`,
                      text: BACKGROUND_TEXTS.reroll,
                      disabled: draft.rerollsRemaining <= 0,
                      onClick: () => {
                        const next = rerollPartyLink(draft, index, tell);
                        if (!next) return;
                        playDiceSound();
                        change(next);
                      },
                    })
                  : null,
                h(
                  "button",
                  { type: "button", className: SMALL, "aria-label": `Remove the link to ${link.targetPcName}`, title: "Remove link", onClick: () => change(removePartyLink(draft, index) ?? draft) },
                  h(Trash2, null),
                ),
              )
            : null,
        ),
      ),
    ),
    editable
      ? h(
          "div",
          { className: "mt-2 flex gap-2" },
          h("input", {
            type: "text",
            name: "background-link-name",
            "aria-label": BACKGROUND_TEXTS.linkName,
            placeholder: BACKGROUND_TEXTS.linkName,
            className: FIELD,
            value: linkName,
            onChange: (event) => onLinkName(event.target.value),
            onKeyDown: (event) => {
              if (event.key === "Enter") {
                event.preventDefault();
                event.stopPropagation();
                add();
              }
            },
          }),
          h("button", { type: "button", className: BUTTON, onClick: add }, BACKGROUND_TEXTS.addLink),
        )
      : null,
  );
}

/**
 * The rolled tables: generate all, the counter, one row per table, the party links.
 * @param {object} props
 * @param {object} props.draft
 * @param {(draft: object) => void} props.onChange
 * @param {boolean} props.creator the creator's wording and behaviour
 * @param {object[]} [props.partyCharacters] one link per other character on "generate all"
 * @param {boolean} [props.editableLinks] links can be added, rerolled and removed
 */
export function backgroundTables({ draft, onChange, creator, partyCharacters = [], editableLinks = false, linkName = "", onLinkName = () => {} }) {
  const generated = draft.hasGeneratedTables;
  const generate = () => {
    playDiceSound();
    onChange(generateAll(draft, partyCharacters));
  };
  const generateLabel = !generated
    ? BACKGROUND_TEXTS.generate
    : creator ? BACKGROUND_TEXTS.rerollAllCreator : BACKGROUND_TEXTS.rerollAllScreen;
  const left = draft.rerollsRemaining;
  return h(
    "section",
    { className: "space-y-3" },
    h(
      "div",
      { className: "flex flex-wrap items-center gap-3" },
      h("button", { type: "button", className: BUTTON_PRIMARY, onClick: generate }, h(Dices, null), generateLabel),
      generated
        ? h(
            "span",
            { className: "text-sm font-semibold text-stone-300", "aria-live": "polite" },
            left === 0
              ? h("span", { className: "text-amber-300" }, creator ? `${rerollCounter(0, true)} · ${BACKGROUND_TEXTS.manualCreator}` : BACKGROUND_TEXTS.manualScreen)
              : rerollCounter(left, creator),
          )
        : creator
          ? h("span", { className: "text-sm text-stone-400" }, BACKGROUND_TEXTS.pressGenerate)
          : null,
    ),
    h("ul", { className: "grid gap-2 md:grid-cols-2" }, TABLE_FIELDS.map((field) => tableRow(draft, field, onChange))),
    partyLinks(draft, onChange, { editable: editableLinks, linkName, onLinkName }),
  );
}

/** The fourteen questions, one text field each, kept by question id. */
export function backgroundQuestions(draft, onChange) {
  return h(
    "section",
    { className: "space-y-3" },
    h("h4", { className: SECTION_TITLE }, BACKGROUND_TEXTS.questionsHeading),
    h(
      "div",
      { className: "grid gap-3 md:grid-cols-2" },
      BG_QUESTIONS.map((question) =>
        h(
          "label",
          { key: question.id, className: "block" },
          h("span", { className: "block text-sm font-semibold text-stone-200" }, question.title),
          h("span", { className: "block text-xs text-stone-400" }, question.prompt),
          h("textarea", {
            name: `background-question-${question.id}`,
            rows: 2,
            className: FIELD + " mt-1",
            value: draft.questions?.[question.id] ?? "",
            onChange: (event) => {
              const next = answerQuestion(draft, question.id, event.target.value);
              if (next) onChange(next);
            },
          }),
        ),
      ),
    ),
  );
}

/** The whole background editor below the switches, by method. */
export function backgroundBody(props) {
  const { draft, onChange } = props;
  if (!draft.hasBackground) return null;
  return h(
    "div",
    { className: "space-y-5" },
    usesTables(draft) ? backgroundTables(props) : null,
    usesQuestions(draft) ? backgroundQuestions(draft, onChange) : null,
  );
}

