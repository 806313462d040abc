// The extra control under some gadget-function skills (mine explosion, repellent round counter,
// mist image counter). None of those functions is built yet, so there is nothing to show.

/** Props as the sheet passes them: h, character, skill, onUpdateCharacter, onAddRoll, onOpenDiceRoller, sync. */
export function gadgetSkillControl() {
  return null;
}
