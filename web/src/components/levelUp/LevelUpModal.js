// Advancing the active character by one level: the class, its skills, a third skill from any
// class the character will have, the boost at 3, 6 and 9 and, once open, the one specialization.
// "Auto Level Up (Random)" takes all of it at random.
import { createElement as h, useState } from "react";
import { ArrowUpCircle, Award, Dices } from "lucide-react";
import { ATTRIBUTE_CODES, ATTRIBUTE_FULL_NAMES } from "../../data/attributes.js";
import { VAELMOOR_CLASSES } from "../../data/classTable.js";
import {
  LEVEL_UP_TEXTS, MAX_ATTRIBUTE, SPECIALIST_SKILL, applyAutoLevelUp, applyManualLevelUp, confirmLabel, isKnown,
  levelUpPlan, newClassGrantText, ownedSpecialization, skillBlurb, targetLevel,
} from "../../rules/character/levelUp.js";
import { tell } from "../../rules/core/ask.js";
import { normalizeCharacterEquipment } from "../../persistence/repairs.js";
import { playDiceSound } from "../../sound/diceSound.js";
import {
  BUTTON, BUTTON_PRIMARY, SECTION_TITLE, askingClose, choiceButton, modalFrame, useModalBehaviour,
} from "../creator/ModalFrame.js";

const DIALOG_ID = "vaelmoor-level-up";

const initialChoices = () => ({ selectedClass: "Fighter", classPicks: [], bonusClass: "Fighter", bonusPick: "", boost: "", specialization: "" });

export function LevelUpModal({ character, isOpen, onClose, onSaveCharacter }) {
  const [choices, setChoices] = useState(initialChoices);
  const dirty = JSON.stringify(choices) !== JSON.stringify(initialChoices());
  const close = () => onClose?.();
  const requestClose = askingClose({ dirty, question: LEVEL_UP_TEXTS.discard, onClose: close });
  useModalBehaviour(Boolean(isOpen && character), DIALOG_ID, requestClose);
  if (!isOpen || !character) return null;

  const target = targetLevel(character);
  if (target === null) {
    return modalFrame({
      id: DIALOG_ID,
      title: LEVEL_UP_TEXTS.title,
      width: "max-w-lg",
      onRequestClose: close,
      children: h(
        "div",
        { className: "space-y-2 text-center" },
        h("p", { className: "text-xl font-bold text-amber-200" }, LEVEL_UP_TEXTS.maxTitle),
        h("p", { className: "text-sm text-stone-300" }, LEVEL_UP_TEXTS.maxText),
      ),
      footer: h("button", { type: "button", className: BUTTON_PRIMARY, onClick: close }, LEVEL_UP_TEXTS.close),
    });
  }

  const plan = levelUpPlan(character, choices);
  const save = (record) => {
    onSaveCharacter?.(normalizeCharacterEquipment(record));
    close();
  };
  const confirm = () => {
    const record = applyManualLevelUp(character, choices);
    if (record) save(record);
  };
  const auto = () => {
    playDiceSound();
    const result = applyAutoLevelUp(character);
    if (!result) return;
    save(result.character);
    tell(result.message);
  };

  return modalFrame({
    id: DIALOG_ID,
    title: LEVEL_UP_TEXTS.title,
    subtitle: `${character.name || "Nameless Adventurer"} · Level ${Number(character.totalLevel) || 1} → ${target}`,
    headerActions: h("button", { type: "button", className: BUTTON, onClick: auto }, h(Dices, null), LEVEL_UP_TEXTS.auto),
    onRequestClose: requestClose,
    children: h(
      "div",
      { className: "space-y-5" },
      classStep(character, plan, choices, setChoices),
      skillStep(character, plan, choices, setChoices),
      bonusStep(character, plan, choices, setChoices),
      plan.boostNeeded ? boostStep(character, choices, setChoices) : null,
      specializationPanel(character, plan, choices, setChoices),
    ),
    footer: [
      h("button", { key: "cancel", type: "button", className: BUTTON, onClick: requestClose }, LEVEL_UP_TEXTS.cancel),
      h(
        "button",
        { key: "confirm", type: "button", className: BUTTON_PRIMARY, disabled: !plan.canConfirm, onClick: confirm },
        h(ArrowUpCircle, null),
        confirmLabel(target),
      ),
    ],
  });
}

export default LevelUpModal;

function classStep(character, plan, choices, setChoices) {
  const grant = plan.isNewClass
    ? newClassGrantText(plan.defaults.map((skill) => skill.name), plan.duplicatedDefaults.length)
    : `${LEVEL_UP_TEXTS.existingClassGrant}, ${LEVEL_UP_TEXTS.existingClassThird}`;
  return h(
    "section",
    { role: "group", "aria-label": LEVEL_UP_TEXTS.classStep },
    h("h3", { className: SECTION_TITLE }, LEVEL_UP_TEXTS.classStep),
    h(
      "div",
      { className: "grid grid-cols-2 gap-2 sm:grid-cols-4" },
      VAELMOOR_CLASSES.map((entry) => {
        const level = Number(character.classLevels?.[entry.name]) || 0;
        return choiceButton({
          key: entry.name,
          on: plan.selectedClass === entry.name,
          label: entry.name,
          detail: `Lv. ${level} → ${level + 1}`,
          onClick: () => setChoices({ ...choices, selectedClass: entry.name, classPicks: [], bonusPick: "", bonusClass: entry.name }),
        });
      }),
    ),
    h("p", { className: "mt-2 text-sm text-stone-300" }, grant),
  );
}

function skillButton({ skill, on, disabledReason, onClick }) {
  return choiceButton({
    key: skill.id,
    on,
    disabled: Boolean(disabledReason),
    label: disabledReason ? `${skill.name} · ${disabledReason}` : skill.name,
    detail: skillBlurb(skill),
    onClick,
  });
}

function skillStep(character, plan, choices, setChoices) {
  const picks = plan.validClassPicks;
  const toggle = (skill) => {
    if (picks.includes(skill.id)) {
      setChoices({ ...choices, classPicks: picks.filter((id) => id !== skill.id) });
    } else if (picks.length < plan.requiredPicks) {
      setChoices({ ...choices, classPicks: [...picks, skill.id], bonusPick: choices.bonusPick === skill.id ? "" : choices.bonusPick });
    } else {
      tell(plan.requiredPicks === 0 && plan.isNewClass ? LEVEL_UP_TEXTS.noClassPicks : LEVEL_UP_TEXTS.picksFull(plan.requiredPicks));
    }
  };
  return h(
    "section",
    { role: "group", "aria-label": LEVEL_UP_TEXTS.skillStep },
    h(
      "h3",
      { className: SECTION_TITLE },
      LEVEL_UP_TEXTS.skillStep,
      h("span", { className: "ml-2 font-normal normal-case tracking-normal text-stone-400" }, LEVEL_UP_TEXTS.picked(picks.length, plan.requiredPicks)),
    ),
    plan.requiredPicks === 0
      ? h("p", { className: "mb-2 text-sm text-stone-400" }, plan.isNewClass ? LEVEL_UP_TEXTS.noClassPicks : LEVEL_UP_TEXTS.nothingLeft)
      : null,
    h(
      "div",
      { className: "grid gap-2 sm:grid-cols-2 lg:grid-cols-3" },
      plan.classOptions.map((skill) => {
        const known = isKnown(character, plan.selectedClass, skill);
        const on = picks.includes(skill.id);
        return skillButton({
          skill,
          on,
          disabledReason: known ? LEVEL_UP_TEXTS.alreadyKnown : null,
          onClick: () => toggle(skill),
        });
      }),
    ),
  );
}

function bonusStep(character, plan, choices, setChoices) {
  const bonusClass = plan.bonusClass;
  const record = VAELMOOR_CLASSES.find((entry) => entry.name === bonusClass);
  const isNewDefault = (skill) => plan.defaults.some((entry) => entry.id === skill.id);
  const pick = (id) => setChoices({ ...choices, bonusPick: choices.bonusPick === id ? "" : id });
  return h(
    "section",
    { role: "group", "aria-label": LEVEL_UP_TEXTS.bonusStep },
    h("h3", { className: SECTION_TITLE }, LEVEL_UP_TEXTS.bonusStep),
    h(
      "div",
      { className: "mb-2 flex flex-wrap gap-2", role: "group", "aria-label": "Class of the third skill" },
      plan.knownClassesAfter.map((className) =>
        choiceButton({ key: className, on: className === bonusClass, label: className, onClick: () => setChoices({ ...choices, bonusClass: className, bonusPick: "" }) }),
      ),
    ),
    h(
      "div",
      { className: "grid gap-2 sm:grid-cols-2 lg:grid-cols-3" },
      record.skills
        .filter((skill) => !(character.race === "Halfling" && bonusClass === "Rogue" && skill.name === "Acrobat"))
        .map((skill) => {
          const reason = isKnown(character, bonusClass, skill)
            ? LEVEL_UP_TEXTS.alreadyKnown
            : isNewDefault(skill)
              ? LEVEL_UP_TEXTS.granted
              : plan.validClassPicks.includes(skill.id)
                ? LEVEL_UP_TEXTS.alreadyPicked
                : null;
          return skillButton({ skill, on: choices.bonusPick === skill.id, disabledReason: reason, onClick: () => pick(skill.id) });
        }),
      plan.specialistOffered
        ? choiceButton({
            key: SPECIALIST_SKILL.id,
            on: choices.bonusPick === SPECIALIST_SKILL.id,
            label: SPECIALIST_SKILL.name,
            detail: SPECIALIST_SKILL.description,
            onClick: () => pick(SPECIALIST_SKILL.id),
          })
        : null,
    ),
    plan.specialistOffered ? h("p", { className: "mt-2 text-sm text-amber-200" }, LEVEL_UP_TEXTS.specialistNote) : null,
  );
}

function boostStep(character, choices, setChoices) {
  return h(
    "section",
    { role: "group", "aria-label": LEVEL_UP_TEXTS.boostStep },
    h("h3", { className: SECTION_TITLE }, LEVEL_UP_TEXTS.boostStep),
    h(
      "div",
      { className: "grid grid-cols-3 gap-2 sm:grid-cols-6" },
      ATTRIBUTE_CODES.map((code) => {
        const value = Number(character.attributes?.[code]) || 0;
        return choiceButton({
          key: code,
          on: choices.boost === code,
          disabled: value >= MAX_ATTRIBUTE,
          label: `${code} ${value} → ${Math.min(MAX_ATTRIBUTE, value + 1)}`,
          detail: ATTRIBUTE_FULL_NAMES[code],
          onClick: () => setChoices({ ...choices, boost: choices.boost === code ? "" : code }),
        });
      }),
    ),
  );
}

function specializationPanel(character, plan, choices, setChoices) {
  const owned = ownedSpecialization(character);
  if (character.specialization) {
    return h(
      "section",
      { className: "rounded-xl border border-violet-700 bg-violet-950/40 p-4" },
      h("h3", { className: "flex items-center gap-2 text-sm font-bold text-violet-100" }, h(Award, null), `${character.specialization} · ${LEVEL_UP_TEXTS.lockedTitle}`),
      owned ? h("p", { className: "mt-1 text-sm text-stone-300" }, owned.description) : null,
      h("p", { className: "mt-1 text-xs text-stone-400" }, LEVEL_UP_TEXTS.lockedNote),
    );
  }
  if (plan.eligible.length === 0) return null;
  return h(
    "section",
    { className: "rounded-xl border border-violet-700 bg-violet-950/30 p-4", role: "group", "aria-label": LEVEL_UP_TEXTS.availableTitle },
    h("h3", { className: "flex items-center gap-2 text-sm font-bold text-violet-100" }, h(Award, null), LEVEL_UP_TEXTS.availableTitle),
    h("p", { className: "mt-1 text-sm text-stone-300" }, LEVEL_UP_TEXTS.availableNote),
    h(
      "div",
      { className: "mt-2 grid gap-2 md:grid-cols-2" },
      plan.eligible.map((entry) =>
        choiceButton({
          key: entry.name,
          on: choices.specialization === entry.name,
          label: entry.name,
          detail: `${entry.description} ${LEVEL_UP_TEXTS.abilities} ${entry.abilities.map((ability) => ability.name).join(", ")}`,
          onClick: () => setChoices({ ...choices, specialization: choices.specialization === entry.name ? "" : entry.name }),
        }),
      ),
    ),
  );
}
