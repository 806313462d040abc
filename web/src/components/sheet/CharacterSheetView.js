// The live sheet of the active character. Every player action answers in one shape and goes to
// the sheet's one runner (sheetRunner.js), which commits it through the update pipeline, logs
// its rolls and opens the dice roller.
import { createElement as h, useEffect, useState } from "react";
import {
  getDisplayActiveEffectTexts,
  getEffectiveAttributes,
  isWildShapeActive,
} from "../../rules/items/itemEffects.js";
import { adjustHpUnwavering } from "../../rules/core/rulesEngine.js";
import { modifyBaseAttribute, modifyHpModification, nextRollMode } from "../../rules/sheet/attributes.js";
import {
  adjustMagicArmor,
  displayedDefense,
  hasArmorAndShield,
  lowerForceField,
  lowerHolyArmor,
} from "../../rules/sheet/defense.js";
import {
  conditionChips, prepareShownCharacter, racialEffectEntries, removeResistanceType, resistanceChips,
  syncShownCharacter, toggleRacialEffect, warlockEffectNames,
} from "../../rules/sheet/racialEffects.js";
import { adjustCoins, setSocialLevel } from "../../rules/sheet/resources.js";
import { shortRestCandidates } from "../../rules/sheet/rests.js";
import { REPAIR_CHANGE } from "../../rules/character/history.js";
import { canSkillExhaust } from "../../rules/sheet/skills.js";
import { buildSkillActions } from "../../rules/skills/actions/menu.js";
import { skillActionHandlers } from "./skillActionRunner.js";
import { sheetRunner } from "./sheetRunner.js";
import { chooseSpecialization, specializationChoices } from "../../rules/sheet/specialization.js";
import { endUnwaveringProtection, setFocusFromPip, setMaxFocus } from "../../rules/sheet/vitals.js";
import { ActiveEffectsStrip, hasActiveEffects } from "./ActiveEffectsStrip.js";
import { AttributesPanel, PermanentModificationsPanel } from "./AttributesPanel.js";
import { CoinsPanel, SocialLevelPanel } from "./ResourcesPanel.js";
import { ShortRestDialog, SpecializationDialog } from "./SheetDialogs.js";
import { IdentityEditDialog, SheetHeader } from "./SheetHeader.js";
import { SkillList } from "./SkillList.js";
import { FollowersPanel } from "./FollowersPanel.js";
import { summonFromStatBlock } from "../../rules/followers/summoning.js";
import { gadgetCounterControl } from "./gadgetSkillControl.js";
import { DefenseCard, FocusCard, HitPointsCard } from "./VitalsPanel.js";
import { useEscapeKey } from "../shared/useEscapeKey.js";
import { useDialog } from "../shared/useDialog.js";
import { sheetActions } from "./sheetActions.js";
import { runRacialAction } from "./RacialActionButton.js";
import { monkDismissButton } from "../../rules/skills/monkControls.js";
import { AttacksPanel, sendAttackRoll } from "../equipment/AttacksPanel.js";
import { ClassDialogs } from "./ClassDialogs.js";
import { isCharacterTinker } from "../../rules/followers/followerRecord.js";
import { revertWildShape, wildShapeEffectTexts } from "../../rules/wildShape/wildShape.js";
import { lazyScreen } from "../shared/lazyScreen.js";

// Opened rarely: it arrives on first use, or ahead once the page is idle.
const BackgroundModal = lazyScreen(() => import("../background/BackgroundModal.js"), "BackgroundModal");

export { canSkillExhaust };

// The character the sheet showed last; turning to another one runs the racial repair again.
let shownCharacterId = null;

function skillEntries(character) {
  return Array.isArray(character.skills) ? character.skills.filter((s) => s && typeof s === "object") : [];
}

function defenseRollTitle(score, armorAndShield) {
  if (score <= 0) return "Defense 0: the Defense roll is unavailable.";
  if (armorAndShield) return "Armor + Shield in Offhand: a Defense roll of 1 negates all damage.";
  return `Roll <= ${score} to reduce Normal/Silver damage.`;
}

export function CharacterSheetView({
  character, onUpdateCharacter, onOpenLevelUp, onOpenConditions, onOpenEquipment, onOpenPrint,
  onOpenDiceRoller, onTriggerExternalRoll, onAddRoll,
  onOpenBestiary,
  partyCharacters = [],
}) {
  const [rollMode, setRollMode] = useState("normal");
  const [skillFilter, setSkillFilter] = useState("ALL");
  // The one skill whose action menu is open, by id.
  const [openMenuId, setOpenMenuId] = useState(null);
  const [focusMenuOpen, setFocusMenuOpen] = useState(false);
  const [shortRestOpen, setShortRestOpen] = useState(false);
  const [rechargeChoice, setRechargeChoice] = useState(null);
  const [editing, setEditing] = useState(null);
  const [specializationOpen, setSpecializationOpen] = useState(false);
  const [specializationPick, setSpecializationPick] = useState(null);
  const [breakdownOpen, setBreakdownOpen] = useState(false);
  // The open class dialog: "gadgets", "mechling", "wildShape", "battleSurgery", "fleshImplant".
  const [classDialog, setClassDialog] = useState(null);
  // The background screen starts from the stored background at every opening.
  const [background, setBackground] = useState({ open: false, key: 0 });
  // Rolls run 200 ms after the click and close over this holder, not over an old record.
  const [latest] = useState(() => ({ character: null }));
  latest.character = character;
  // The sheet's dialogs and the Spend Focus menu hold the keyboard while open; Escape closes
  // them, and the breakdown panel, wherever the focus is.
  useDialog(shortRestOpen, "short-rest", () => setShortRestOpen(false));
  useDialog(specializationOpen, "specialization", () => setSpecializationOpen(false));
  useDialog(editing !== null, "name-editor", () => setEditing(null));
  useDialog(focusMenuOpen, "spend-focus", () => setFocusMenuOpen(false), { menu: true });
  useEscapeKey(breakdownOpen, () => setBreakdownOpen(false));

  // Racial choices are repaired whenever the sheet turns to a character; the racial entries
  // follow every change of the shown one.
  useEffect(() => {
    const current = latest.character;
    if (!current || typeof onUpdateCharacter !== "function") return;
    let next;
    if (shownCharacterId !== current.id) {
      shownCharacterId = current.id;
      next = prepareShownCharacter(current);
    } else {
      next = syncShownCharacter(current);
    }
    if (next !== current) sheetRunner({ character: current, onUpdateCharacter }).update(next, REPAIR_CHANGE);
  }, [character]);

  if (!character || typeof character !== "object") {
    return h("p", { className: "p-8 text-center text-stone-400" }, "No character selected.");
  }

  const openClassDialog = (kind) => setClassDialog(kind);
  const runner = sheetRunner({ character, onUpdateCharacter, onAddRoll, onOpenDiceRoller, onTriggerExternalRoll, openClassDialog });
  const { update, route } = runner;
  // The record an action that runs later should change: the same character, as it is by then.
  const sameCharacterNow = (id) => (latest.character && latest.character.id === id ? latest.character : null);

  const { effective, base } = getEffectiveAttributes(character);
  const skills = skillEntries(character);
  const defense = displayedDefense(character);
  const armorAndShield = hasArmorAndShield(character);
  const choices = specializationChoices(character);
  const effects = {
    wildShape: isWildShapeActive(character)
      ? { texts: wildShapeEffectTexts(character), name: character.wildShape.formName, onRevert: () => update(revertWildShape(character)) }
      : null,
    conditions: conditionChips(character),
    resistances: resistanceChips(character),
    racial: racialEffectEntries(character),
    // The form's own texts show beside it, not twice.
    itemTexts: getDisplayActiveEffectTexts(character).filter((text) => !wildShapeEffectTexts(character).includes(text)),
    warlockNames: warlockEffectNames(character),
  };

  const actions = sheetActions({
    character, effective, defense, armorAndShield, rollMode, editing, setEditing, rechargeChoice,
    setRechargeChoice, setShortRestOpen, setFocusMenuOpen, runner, sameCharacterNow,
  });
  const rollAttack = (attack, mode) =>
    sendAttackRoll({ character, effective, attack, mode, route, apply: runner.apply, sameCharacterNow });
  const skillActions = skillActionHandlers({ character, effective, runner, sameCharacterNow });
  const view = {
    rollAttack, skillActions, openMenuId, setOpenMenuId,
    character, effective, base, skills, defense, armorAndShield, choices, effects, actions, update,
    rollMode, setRollMode, skillFilter, setSkillFilter, focusMenuOpen, setFocusMenuOpen,
    breakdownOpen, setBreakdownOpen, shortRestOpen, setShortRestOpen, rechargeChoice,
    setRechargeChoice, editing, setEditing, specializationOpen, setSpecializationOpen,
    specializationPick, setSpecializationPick, onOpenConditions, onOpenEquipment, onOpenPrint,
    onOpenLevelUp, background, setBackground, openClassDialog, classDialog, setClassDialog,
    runner, onOpenBestiary,
  };
  return h(
    "div",
    { className: "vaelmoor-sheet space-y-5" },
    sheetHeader(view),
    vitalsRow(view),
    effectsStrip(view),
    sheetColumns(view),
    ...sheetDialogs(view),
  );
}

// The header: name, race and class, rests, specialization and the level-up and PDF buttons.
function sheetHeader(view) {
  const {
    character, choices, setSpecializationOpen, setSpecializationPick, onOpenPrint, onOpenLevelUp,
    actions,
  } = view;
  const { startEdit, openShortRest, takeLongRest } = actions;
  return h(SheetHeader, {
    character,
    onEditField: startEdit,
    onShortRest: openShortRest,
    onLongRest: takeLongRest,
    specializationCount: choices.length,
    onOpenSpecialization: () => {
      setSpecializationPick(null);
      setSpecializationOpen(true);
    },
    onOpenPrint,
    onOpenLevelUp,
    onOpenBackground: () => view.setBackground({ open: true, key: view.background.key + 1 }),
    onOpenGadgets: isCharacterTinker(character) ? () => view.openClassDialog("gadgets") : null,
    onOpenMechling: isCharacterTinker(character) ? () => view.openClassDialog("mechling") : null,
  });
}

// Hit points, Focus and Defense.
function vitalsRow(view) {
  const {
    character, skills, defense, armorAndShield, update, focusMenuOpen, setFocusMenuOpen,
    breakdownOpen, setBreakdownOpen, actions,
  } = view;
  const { spend, rollDefense } = actions;
  return h(
    "div",
    { className: "grid gap-4 md:grid-cols-3" },
    h(HitPointsCard, {
      character,
      breakdownOpen,
      onToggleBreakdown: () => setBreakdownOpen(!breakdownOpen),
      onAdjustHp: (delta) => update(adjustHpUnwavering(character, delta)),
      onEndProtection: () => update(endUnwaveringProtection(character)),
    }),
    h(FocusCard, {
      character,
      menuOpen: focusMenuOpen,
      onToggleMenu: () => setFocusMenuOpen(!focusMenuOpen),
      onPip: (pip) => update(setFocusFromPip(character, pip)),
      onMaxFocus: (value) => update(setMaxFocus(character, value)),
      onSpend: spend,
    }),
    h(DefenseCard, {
      character,
      update,
      rollTitle: defenseRollTitle(defense.score, armorAndShield),
      onRoll: rollDefense,
      showMagicArmor: skills.some((s) => s.name === "Magic armor"),
      onMagicArmor: (delta) => update(adjustMagicArmor(character, delta)),
      onHolyArmorDown: () => update(lowerHolyArmor(character)),
      onForceFieldDown: () => update(lowerForceField(character)),
    }),
  );
}

// Conditions, resistances and racial and item effects, when there are any.
function effectsStrip(view) {
  const { character, effects, update, onOpenConditions } = view;
  return hasActiveEffects(effects)
    ? h(ActiveEffectsStrip, {
        content: effects,
        onOpenConditions,
        onToggleRacial: (text) => update(toggleRacialEffect(character, text)),
        onRemoveResistance: (type) => update(removeResistanceType(character, type)),
        dismissButton: (name) => monkDismissButton(h, name, character, update),
      })
    : null;
}

// Attributes, permanent modifications, coins and standing beside the skill list.
function sheetColumns(view) {
  const {
    character, effective, base, skills, update, rollMode, setRollMode, skillFilter, setSkillFilter,
    onOpenEquipment, actions, rollAttack, skillActions, openMenuId, setOpenMenuId,
  } = view;
  const { rollAttribute } = actions;
  return h(
    "div",
    { className: "grid items-start gap-5 lg:grid-cols-5" },
    h(
      "div",
      { className: "space-y-5 lg:col-span-2" },
      h(AttributesPanel, {
        effective,
        base,
        rollMode,
        onToggleMode: (pressed) => setRollMode(nextRollMode(rollMode, pressed)),
        onRoll: rollAttribute,
      }),
      h(PermanentModificationsPanel, {
        base,
        hpModification: Number.isFinite(character.hpModification) ? character.hpModification : 0,
        onAttribute: (code, delta) => update(modifyBaseAttribute(character, code, delta)),
        onHp: (delta) => update(modifyHpModification(character, delta)),
      }),
      h(CoinsPanel, {
        coins: Math.max(0, Number(character.coins) || 0),
        onAdjust: (delta) => update(adjustCoins(character, delta)),
        onOpenEquipment,
      }),
      h(SocialLevelPanel, { character, onChange: (value) => update(setSocialLevel(character, value)) }),
    ),
    h(
      "div",
      { className: "min-w-0 space-y-5 lg:col-span-3" },
      h(AttacksPanel, { character, effective, onRoll: rollAttack }),
      h(SkillList, {
        skills,
        filter: skillFilter,
        onFilter: setSkillFilter,
        character,
        openMenuId,
        onOpenMenu: setOpenMenuId,
        actionsOf: (skill) => buildSkillActions(character, skill),
        onRunAction: (skill, action, mode) => {
          setOpenMenuId(null);
          skillActions.runAction(skill, action, mode);
        },
        onToggleExhausted: (skillId) => {
          const skill = skills.find((s) => s.id === skillId);
          if (skill) skillActions.toggleExhaust(skill);
        },
        onRemoveClone: skillActions.removeClone,
        // A gadget's running count (mine, field rounds, images) under its function's skill.
        counterOf: (skill) => gadgetCounterControl(h, character, skill, view.runner.apply),
        onRacialAction: (skill, label) =>
          runRacialAction({ character, skill, label, rollMode, update, testSkill: skillActions.rollRacialTest }),
        openClassDialog: view.openClassDialog,
      }),
      h(FollowersPanel, {
        character,
        onSummon: (block) => update(summonFromStatBlock(character, block)),
        onOpenBestiary: view.onOpenBestiary,
      }),
    ),
  );
}

// The sheet's own dialogs: name editor, short rest, specialization.
function sheetDialogs(view) {
  const {
    character, choices, update, shortRestOpen, setShortRestOpen, rechargeChoice, setRechargeChoice,
    editing, setEditing, specializationOpen, setSpecializationOpen, specializationPick,
    setSpecializationPick, actions,
  } = view;
  const { saveEdit, confirmShortRest } = actions;
  return [
    editing
      ? h(IdentityEditDialog, {
          field: editing.field,
          draft: editing.draft,
          message: editing.message,
          onDraft: (draft) => setEditing({ ...editing, draft, message: "" }),
          onSave: saveEdit,
          onClose: () => setEditing(null),
        })
      : null,
    shortRestOpen
      ? h(ShortRestDialog, {
          candidates: shortRestCandidates(character),
          chosenId: rechargeChoice,
          onChoose: setRechargeChoice,
          onConfirm: confirmShortRest,
          onClose: () => setShortRestOpen(false),
        })
      : null,
    specializationOpen && choices.length > 0
      ? h(SpecializationDialog, {
          choices,
          selected: specializationPick,
          onSelect: setSpecializationPick,
          onChoose: (name) => {
            setSpecializationOpen(false);
            update(chooseSpecialization(character, name));
          },
          onClose: () => setSpecializationOpen(false),
        })
      : null,
    view.classDialog
      ? h(ClassDialogs, {
          kind: view.classDialog,
          character,
          onUpdate: update,
          onClose: () => view.setClassDialog(null),
          onAddRoll: view.runner.log,
          onOpenDiceRoller: view.runner.openDiceRoller,
        })
      : null,
    h(BackgroundModal, {
      key: `background-${view.background.key}`,
      isOpen: view.background.open,
      character,
      onClose: () => view.setBackground({ ...view.background, open: false }),
      onSaveBackground: (record) => update({ ...character, background: record }),
    }),
  ];
}

export default CharacterSheetView;
