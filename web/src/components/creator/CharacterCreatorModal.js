// The four-step creator: name and ancestry, the standard array, class and first-level skills,
// gear and background. Nothing is saved before "Create Character"; the finished record goes to
// onCharacterCreated. A header button hands over a random first-level character instead.
import { createElement as h, useState } from "react";
import { Dices } from "lucide-react";
import { ATTRIBUTE_CODES, ATTRIBUTE_FULL_NAMES } from "../../data/attributes.js";
import { VAELMOOR_CLASSES } from "../../data/classTable.js";
import { ELEMENT_TYPES, GENASI_HERITAGES, SHAPECHANGER_ANIMALS, VAELMOOR_RACES, findRace } from "../../data/races.js";
import {
  CREATOR_TEXTS, CREATOR_TITLE, STEP_TITLES, assignAttribute, buildCreatedCharacter, canAssign, chooseClass,
  chooseRace, hasCreatorChoices, initialCreatorState, isRacialCopy, nextStepProblem, remainingValues, skillPlan,
  toggleReplacement,
} from "../../rules/character/creator.js";
import { createRandomCharacter } from "../../rules/character/randomCharacter.js";
import { tell } from "../../rules/core/ask.js";
import { normalizeCharacterEquipment } from "../../persistence/repairs.js";
import { playDiceSound } from "../../sound/diceSound.js";
import { backgroundBody, backgroundSwitches } from "../background/BackgroundParts.js";
import {
  BUTTON, BUTTON_PRIMARY, FIELD, SECTION_TITLE, askingClose, choiceButton, focusFirstInBody, modalFrame,
  useModalBehaviour,
} from "./ModalFrame.js";

const DIALOG_ID = "vaelmoor-creator";

export function CharacterCreatorModal({ isOpen, onClose, onCharacterCreated, existingCharacters = [] }) {
  const [state, setState] = useState(initialCreatorState);
  const requestClose = askingClose({ dirty: hasCreatorChoices(state), question: CREATOR_TEXTS.discard, onClose: () => onClose?.() });
  useModalBehaviour(Boolean(isOpen), DIALOG_ID, requestClose);
  if (!isOpen) return null;

  const change = (next) => setState(next);
  const goTo = (step) => {
    setState({ ...state, step });
    focusFirstInBody(DIALOG_ID);
  };
  const next = () => {
    const problem = nextStepProblem(state);
    if (problem) {
      tell(problem);
      return;
    }
    if (state.step < 4) goTo(state.step + 1);
  };
  const back = () => (state.step === 1 ? requestClose() : goTo(state.step - 1));
  const create = () => {
    const record = buildCreatedCharacter(state, { refuse: tell });
    if (!record) return;
    onCharacterCreated?.(normalizeCharacterEquipment(record));
    onClose?.();
  };
  const random = () => {
    playDiceSound();
    onCharacterCreated?.(createRandomCharacter());
    onClose?.();
  };
  // Enter in a one-line field goes on, as the "Next" button would.
  const onKeyDown = (event) => {
    const target = event.target;
    if (event.key !== "Enter" || target?.tagName !== "INPUT" || target.type !== "text") return;
    event.preventDefault();
    if (state.step < 4) next();
  };

  const steps = [nameStep, attributeStep, classStep, gearStep];
  return h(
    "div",
    { onKeyDown },
    modalFrame({
      id: DIALOG_ID,
      title: `${CREATOR_TITLE} · Step ${state.step} of 4`,
      subtitle: h(
        "div",
        null,
        h("p", { className: "font-semibold text-stone-200" }, STEP_TITLES[state.step - 1]),
        h(
          "div",
          { className: "mt-2 grid max-w-md grid-cols-4 gap-1", "aria-hidden": "true" },
          [1, 2, 3, 4].map((n) =>
            h("span", { key: String(n), className: n <= state.step ? "h-1.5 rounded-full bg-amber-500" : "h-1.5 rounded-full bg-stone-700" }),
          ),
        ),
      ),
      headerActions: h("button", { type: "button", className: BUTTON, onClick: random }, h(Dices, null), CREATOR_TEXTS.random),
      onRequestClose: requestClose,
      children: steps[state.step - 1](state, change, existingCharacters),
      footer: footer(state, { back, next, create }),
    }),
  );
}

export default CharacterCreatorModal;

function footer(state, { back, next, create }) {
  const plan = state.step === 3 ? skillPlan(state) : null;
  const hint = state.step === 3 && !plan.complete ? nextStepProblem(state) : null;
  return [
    hint ? h("p", { key: "hint", className: "mr-auto text-sm text-amber-300", "aria-live": "polite" }, hint) : null,
    h("button", { key: "back", type: "button", className: BUTTON, onClick: back }, state.step === 1 ? CREATOR_TEXTS.cancel : CREATOR_TEXTS.back),
    state.step < 4
      ? h("button", { key: "next", type: "button", className: BUTTON_PRIMARY, disabled: state.step === 3 && !plan.complete, onClick: next }, CREATOR_TEXTS.next)
      : h("button", { key: "create", type: "button", className: BUTTON_PRIMARY, onClick: create }, CREATOR_TEXTS.create),
  ];
}

// --- Step 1 ------------------------------------------------------------------------------------

function textField(name, label, value, onInput) {
  return h(
    "label",
    { className: "block" },
    h("span", { className: "mb-1 block text-sm font-semibold text-stone-200" }, label),
    h("input", { type: "text", name, className: FIELD, value, onChange: (event) => onInput(event.target.value) }),
  );
}

function elementSelect(label, value, disabledValues, onPick) {
  return h(
    "label",
    { key: label, className: "block" },
    h("span", { className: "mb-1 block text-xs font-semibold text-stone-300" }, label),
    h(
      "select",
      { className: FIELD, value, onChange: (event) => onPick(event.target.value) },
      ELEMENT_TYPES.map((element) => h("option", { key: element, value: element, disabled: disabledValues.includes(element) }, element)),
    ),
  );
}

function raceChoice(state, change) {
  switch (state.race) {
    case "Genasi":
      return choiceGroup(
        CREATOR_TEXTS.genasiLabel,
        GENASI_HERITAGES.map(({ realm, element }) =>
          choiceButton({ key: element, on: state.genasiElement === element, label: `${realm}: ${element}`, onClick: () => change({ ...state, genasiElement: element }) }),
        ),
      );
    case "Shapechanger":
      return choiceGroup(
        CREATOR_TEXTS.shapechangerLabel,
        SHAPECHANGER_ANIMALS.map(({ name, group }) =>
          choiceButton({ key: name, on: state.shapechangerAnimal === name, label: name, detail: group, onClick: () => change({ ...state, shapechangerAnimal: name }) }),
        ),
      );
    case "Draconian":
      return h("div", { className: "mt-3 max-w-sm" }, elementSelect(CREATOR_TEXTS.draconianLabel, state.draconianElement, [], (value) => change({ ...state, draconianElement: value })));
    case "Dark elf": {
      const fields = ["darkElfResistance1", "darkElfResistance2", "darkElfVulnerability"];
      return h(
        "div",
        { className: "mt-3" },
        h("p", { className: SECTION_TITLE }, CREATOR_TEXTS.darkElfLabel),
        h(
          "div",
          { className: "grid gap-2 sm:grid-cols-3" },
          fields.map((field, index) =>
            elementSelect(
              CREATOR_TEXTS.darkElfLists[index],
              state[field],
              fields.filter((other) => other !== field).map((other) => state[other]),
              (value) => change({ ...state, [field]: value }),
            ),
          ),
        ),
      );
    }
    default:
      return null;
  }
}

function choiceGroup(label, buttons) {
  return h(
    "div",
    { className: "mt-3", role: "group", "aria-label": label },
    h("p", { className: SECTION_TITLE }, label),
    h("div", { className: "flex flex-wrap gap-2" }, buttons),
  );
}

function nameStep(state, change) {
  const race = findRace(state.race);
  return h(
    "div",
    { className: "space-y-4" },
    h(
      "div",
      { className: "grid gap-3 sm:grid-cols-2" },
      textField("creator-name", CREATOR_TEXTS.characterName, state.name, (name) => change({ ...state, name })),
      textField("creator-player", CREATOR_TEXTS.playerName, state.playerName, (playerName) => change({ ...state, playerName })),
    ),
    h(
      "div",
      { role: "group", "aria-label": CREATOR_TEXTS.races },
      h("p", { className: SECTION_TITLE }, CREATOR_TEXTS.races),
      h(
        "div",
        { className: "grid grid-cols-2 gap-2 sm:grid-cols-3 lg:grid-cols-6" },
        VAELMOOR_RACES.map((entry) =>
          choiceButton({ key: entry.name, on: state.race === entry.name, label: entry.name, detail: entry.category, onClick: () => change(chooseRace(state, entry.name)) }),
        ),
      ),
    ),
    race
      ? h(
          "section",
          { className: "rounded-xl border border-stone-800 bg-stone-950/50 p-4" },
          h("h3", { className: "text-base font-bold text-amber-100" }, race.name, h("span", { className: "ml-2 text-xs font-normal text-stone-400" }, race.category)),
          h("p", { className: "mt-1 text-sm text-stone-300" }, race.description),
          h("p", { className: SECTION_TITLE + " mt-3" }, CREATOR_TEXTS.traits),
          h(
            "ul",
            { className: "space-y-1" },
            race.traits.map((trait) =>
              h("li", { key: trait.name, className: "text-sm text-stone-300" }, h("span", { className: "font-semibold text-stone-100" }, `${trait.name}: `), trait.description),
            ),
          ),
          raceChoice(state, change),
        )
      : null,
  );
}

// --- Step 2 ------------------------------------------------------------------------------------

function attributeStep(state, change) {
  const left = remainingValues(state.assigned);
  return h(
    "div",
    { className: "space-y-4" },
    h(
      "p",
      { className: "text-sm font-semibold text-stone-200", "aria-live": "polite" },
      left.length === 0 ? CREATOR_TEXTS.allAssigned : `${CREATOR_TEXTS.values} ${left.join(", ")}`,
    ),
    h(
      "div",
      { className: "grid gap-2 sm:grid-cols-2" },
      ATTRIBUTE_CODES.map((code) =>
        h(
          "div",
          { key: code, className: "flex items-center justify-between gap-3 rounded-lg border border-stone-800 bg-stone-950/50 px-3 py-2", role: "group", "aria-label": ATTRIBUTE_FULL_NAMES[code] },
          h("span", { className: "text-sm font-semibold text-stone-100" }, `${code} · ${ATTRIBUTE_FULL_NAMES[code]}`),
          h(
            "div",
            { className: "flex gap-1" },
            [1, 2, 3, 4].map((value) =>
              h(
                "button",
                {
                  key: String(value),
                  type: "button",
                  "aria-label": `${code} ${value}`,
                  "aria-pressed": state.assigned[code] === value ? "true" : "false",
                  disabled: state.assigned[code] !== value && !canAssign(state.assigned, code, value),
                  className:
                    state.assigned[code] === value
                      ? "h-9 w-9 rounded-md border border-amber-500 bg-amber-600 text-sm font-bold text-stone-950"
                      : "h-9 w-9 rounded-md border border-stone-700 bg-stone-800 text-sm font-semibold text-stone-200 hover:border-amber-600 disabled:cursor-not-allowed disabled:opacity-30",
                  onClick: () => change({ ...state, assigned: assignAttribute(state.assigned, code, value) }),
                },
                String(value),
              ),
            ),
          ),
        ),
      ),
    ),
    state.race === "Dwarf" ? h("p", { className: "text-sm text-amber-200" }, CREATOR_TEXTS.dwarfCon) : null,
    state.race === "Human"
      ? choiceGroup(CREATOR_TEXTS.humanLabel, [
          choiceButton({ key: "boost1", on: state.humanAdaptableChoice === "boost1", label: CREATOR_TEXTS.humanBoost1, onClick: () => change({ ...state, humanAdaptableChoice: "boost1" }) }),
          choiceButton({ key: "extraSkill", on: state.humanAdaptableChoice === "extraSkill", label: CREATOR_TEXTS.humanExtraSkill, onClick: () => change({ ...state, humanAdaptableChoice: "extraSkill" }) }),
        ])
      : null,
  );
}

// --- Step 3 ------------------------------------------------------------------------------------

function skillButtons(label, choices, isOn, onPick) {
  return h(
    "div",
    { role: "group", "aria-label": label },
    h("p", { className: SECTION_TITLE }, label),
    h(
      "div",
      { className: "grid gap-2 sm:grid-cols-2 lg:grid-cols-3" },
      choices.map((skill) =>
        choiceButton({ key: skill.id, on: isOn(skill.name), label: skill.name, detail: skill.description, onClick: () => onPick(skill.name) }),
      ),
    ),
  );
}

function classStep(state, change) {
  const plan = skillPlan(state);
  const classRecord = plan.classRecord;
  return h(
    "div",
    { className: "space-y-4" },
    h(
      "div",
      { role: "group", "aria-label": CREATOR_TEXTS.classes },
      h("p", { className: SECTION_TITLE }, CREATOR_TEXTS.classes),
      h(
        "div",
        { className: "grid grid-cols-2 gap-2 sm:grid-cols-4" },
        VAELMOOR_CLASSES.map((entry) => choiceButton({ key: entry.name, on: state.className === entry.name, label: entry.name, onClick: () => change(chooseClass(state, entry.name)) })),
      ),
    ),
    h(
      "section",
      { className: "rounded-xl border border-stone-800 bg-stone-950/50 p-4" },
      h("p", { className: "text-sm text-stone-300" }, classRecord.description),
      h("p", { className: SECTION_TITLE + " mt-3" }, `${CREATOR_TEXTS.guaranteed} ${classRecord.name}`),
      h(
        "ul",
        { className: "space-y-1" },
        plan.defaults.map((skill) =>
          h(
            "li",
            { key: skill.id, className: "text-sm text-stone-300" },
            h("span", { className: "font-semibold text-stone-100" }, skill.name),
            isRacialCopy(state.race, skill) ? h("span", { className: "ml-2 text-xs text-amber-300" }, `(${CREATOR_TEXTS.racialCopy})`) : `: ${skill.description}`,
          ),
        ),
      ),
      h("p", { className: "mt-3 text-sm text-stone-200" }, plan.extraSkill ? CREATOR_TEXTS.skillGrantHuman : CREATOR_TEXTS.skillGrant),
    ),
    plan.replacementCount > 0
      ? skillButtons(
          `${CREATOR_TEXTS.replacements} (${state.replacementPicks.length} / ${plan.replacementCount})`,
          plan.replacementChoices,
          (name) => state.replacementPicks.includes(name),
          (name) => change(toggleReplacement(state, name)),
        )
      : null,
    skillButtons(CREATOR_TEXTS.thirdSkill, plan.thirdChoices, (name) => state.thirdPick === name, (name) =>
      change({ ...state, thirdPick: state.thirdPick === name ? "" : name }),
    ),
    plan.extraSkill
      ? skillButtons(CREATOR_TEXTS.humanBonus, plan.humanBonusChoices, (name) => state.humanBonusPick === name, (name) =>
          change({ ...state, humanBonusPick: state.humanBonusPick === name ? "" : name }),
        )
      : null,
  );
}

// --- Step 4 ------------------------------------------------------------------------------------

function gearStep(state, change, existingCharacters) {
  const background = state.background;
  const setBackground = (next) => change({ ...state, background: next });
  return h(
    "div",
    { className: "space-y-4" },
    h(
      "section",
      { className: "rounded-xl border border-stone-800 bg-stone-950/50 p-4" },
      h("p", { className: SECTION_TITLE }, CREATOR_TEXTS.gearTitle),
      h("p", { className: "text-sm text-stone-300" }, CREATOR_TEXTS.gearNote),
    ),
    h("p", { className: SECTION_TITLE }, CREATOR_TEXTS.backgroundTitle),
    backgroundSwitches(background, setBackground, true),
    backgroundBody({ draft: background, onChange: setBackground, creator: true, partyCharacters: existingCharacters }),
  );
}
