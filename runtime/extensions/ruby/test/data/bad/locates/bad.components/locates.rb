# A script that looks a service up while it is required, that is, while the application
# that holds it is being loaded.
ADDER = SCA.locateService("Adder")

class Locates
  def add(a, b)
    ADDER.add(a, b)
  end
end
