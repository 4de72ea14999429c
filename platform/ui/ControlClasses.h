#pragma once
// Makes the platform's control classes known to the stored-layout reader by name.
void RegisterControlClasses();
